#pragma once

#include <vector>

#include "presentation/EffectLook.h"
#include "presentation/ParticleController.h"

namespace qm {

/// One of the fighter's 17 effects: the controller field it fills (and the
/// name of its object) and its layers, the first being the system the field holds.
struct FighterEffectLook {
    const char* name;
    Ref<ParticleSystem> ParticleController::*field;
    std::vector<EffectLayer> layers;
};

/// The look of every effect a fighter carries, in the controller's field
/// order; positions are on a fighter standing at its feet, about 2 units tall.
std::vector<FighterEffectLook> FighterEffectLooks();

}  // namespace qm
