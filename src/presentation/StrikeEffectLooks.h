#pragma once

#include <vector>

#include "presentation/EffectLook.h"

namespace qm {

// The layers of the effects of the spells that strike others (the area
// spells and the dashes), for FighterEffectLooks.

/// A low, swelling green cloud over 3.2 units, bubbles rising through it.
std::vector<EffectLayer> PoisonAura();
/// Ice shards flung out flat, a frost ring out to 3.5 units, cold mist.
std::vector<EffectLayer> FrostExplosion();
/// Snow whirling down over 3.3 units, mist circling along the ground.
std::vector<EffectLayer> IceStorm();
/// Sparks sprayed flat all round behind a shock ring out to 3 units.
std::vector<EffectLayer> CircularKick();
/// Dark blood thrown out all round, falling in drops, out of red mist.
std::vector<EffectLayer> DeathBlow();
/// Crimson streaks drawn in from 3 units, gathering into a glow.
std::vector<EffectLayer> VampireBlow();
/// Streaks left along the path and dust kicked up.
std::vector<EffectLayer> Jerk();
/// Flames, smoke and embers left along the lunge.
std::vector<EffectLayer> FieryLunge();
/// Violet rings of sound pushed out ahead, violet sparks.
std::vector<EffectLayer> DeafeningWave();

}  // namespace qm
