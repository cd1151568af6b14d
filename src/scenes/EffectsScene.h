#pragma once

namespace qm {

class Scene;

/// The effects sandbox: training fighters on the arena's ground showing the fighters'
/// effects and projectiles (EffectsShow), with the names of those playing
/// along the top of the screen. Unscripted it tours every effect on one
/// fighter, a few seconds each, in the order of EffectEntry::All; the
/// projectiles fly at a second fighter facing it.
inline constexpr const char* kEffectsScene = "effects";
/// The environment variable that picks what the sandbox shows (EffectsPlan,
/// e.g. "stun frostExplosion@30"): each effect on a fighter of its own, in a row.
inline constexpr const char* kEffectsPlayVariable = "QM_EFFECTS_PLAY";

/// Frames each effect of the tour shows for; a switched effect is switched
/// off half a second before the next one starts, so the two do not mix.
inline constexpr int kEffectsTourFrames = 180;

void BuildEffectsScene(Scene& scene);

}  // namespace qm
