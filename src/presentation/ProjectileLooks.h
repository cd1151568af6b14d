#pragma once

#include <vector>

#include "presentation/EffectLook.h"

namespace qm {

/// A projectile's particles: the trail it draws in flight (the first layer on
/// the projectile's root itself, the others on its children) and the burst
/// left where it ends (the same, on the burst template's root). Every layer
/// plays on awake, as copies are made, and a burst is over within the
/// second its copy stays.
struct ProjectileLook {
    std::vector<EffectLayer> trail;
    std::vector<EffectLayer> burst;
};

/// Yellow stars crackling after a glowing ball; a burst of stars.
ProjectileLook StunShotLook();
/// Snowflakes and cold mist after a pale blue ball; a burst of ice shards.
ProjectileLook IceBallLook();
/// Blood dripping from a dark red ball; a spray of blood.
ProjectileLook BloodySphereLook();
/// Streaks of lavender light behind a bright front; a shock ring and sparks.
ProjectileLook PowerWaveLook();

}  // namespace qm
