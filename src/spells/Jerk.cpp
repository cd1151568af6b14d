/*
 * Hands the shared dash its spell type, two names and particle effect.
 */
#include "spells/Jerk.h"

#include "presentation/ParticleController.h"

namespace qm {

Jerk::Jerk() : DashSpell({Spells::jerk, "Jerk", "Jerk", &ParticleController::JerkEffect}) {}

}  // namespace qm
