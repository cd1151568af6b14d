/*
 * Gives the shared dash the fiery lunge's type, element, animation flag and effect.
 */
#include "spells/FieryLunge.h"

#include "presentation/ParticleController.h"

namespace qm {

FieryLunge::FieryLunge()
    : DashSpell({Spells::fieryLunge, "FieryLunge", "FieryLunge", &ParticleController::FieryLungeEffect}) {}

}  // namespace qm
