#pragma once

#include <vector>

#include "presentation/EffectLook.h"

namespace qm {

// The layers of the effects of the spells that strike others (the area
// spells and the dashes), for FighterEffectLooks.

std::vector<EffectLayer> PoisonAura();
std::vector<EffectLayer> FrostExplosion();
std::vector<EffectLayer> IceStorm();
std::vector<EffectLayer> CircularKick();
std::vector<EffectLayer> DeathBlow();
std::vector<EffectLayer> VampireBlow();
std::vector<EffectLayer> Jerk();
std::vector<EffectLayer> FieryLunge();
std::vector<EffectLayer> DeafeningWave();

}  // namespace qm
