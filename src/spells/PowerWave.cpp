/*
 * Gives the shared projectile cast its type, element, template and push, without bleeding.
 */
#include "spells/PowerWave.h"

#include "presentation/ParticleController.h"

namespace qm {

PowerWave::PowerWave()
    : ProjectileSpell({Spells::powerWave, "PowerWave", &ParticleController::PowerWave, kPush, false}) {}

}  // namespace qm
