#pragma once

#include <array>
#include <vector>

#include "framework/Spells.h"
#include "platform/audio/AudioMixer.h"
#include "presentation/CharacterAudioSourceController.h"

namespace qm {

class CharacterUI;
class GameObject;
class ParticleController;
class Scene;
class Transform;

/// The fighter's sound clips, read once from content/Audio/ and shared by
/// every fighter they are given to (clips are immutable).
struct FighterSounds {
    std::vector<CharacterAudioSourceController::Clip> attack;  ///< hit_1, hit_2, hit_3: those that loaded
    CharacterAudioSourceController::Clip miss;
    CharacterAudioSourceController::Clip lvlUp;
    CharacterAudioSourceController::Clip critical;
    std::array<CharacterAudioSourceController::Clip, Spells::kCount> spells;  ///< by SpellType value

    /// Audio/hit_1..3, Audio/miss, Audio/lvlUp, Audio/critical and Audio/<spell name> for
    /// every SpellType. A file that cannot be read is logged by the loader and
    /// its sound stays silent.
    static FighterSounds Load();
};

/// Builds a fighter's presentation parts in code, on a scene object or on a
/// template (the bot), for the scene builders.
struct FighterPresentation {
    /// Height of the overhead panel above the fighter's origin, world units.
    static constexpr float kPanelHeight = 2.3f;
    /// Font size of the popup template's text; critical hits show 7.
    static constexpr int kPopupTextSize = 5;

    /// The overhead panel as a child "OverheadPanel" of `fighter` — a
    /// world-space canvas holding the bar's background, the filled bar, the
    /// hit-point text and the name — and a CharacterUI on `fighter` wired to
    /// it. `body` is the transform whose turning the panel ignores (the fighter's own when null).
    static CharacterUI* AddOverheadPanel(GameObject& fighter, Transform* body = nullptr);

    /// The 17 effects as stopped particle systems on children of `fighter`
    /// named like the controller's fields (an effect's further layers on
    /// children of its own, FighterEffectLooks), and a ParticleController on
    /// `fighter` wired to them. The projectile templates are left to the spells' builder.
    static ParticleController* AddParticleEffects(GameObject& fighter);

    /// An AudioSource on `fighter` routed to `effects` (the engine's output
    /// when empty) and a CharacterAudioSourceController with `sounds`.
    static CharacterAudioSourceController* AddSounds(GameObject& fighter, const FighterSounds& sounds,
                                                     AudioMixerGroup effects = {});

    /// All three of the above.
    static void AddAll(GameObject& fighter, const FighterSounds& sounds, AudioMixerGroup effects = {},
                       Transform* body = nullptr);

    /// The damage-popup template: a DamagePopup with the five colours on a
    /// root turned like the overhead panels, and a child "Text" with the
    /// TextMesh at kPopupTextSize. Put it in GameAssets::pfDamagePopup.
    static GameObject* CreateDamagePopupTemplate(Scene& scene);
};

}  // namespace qm
