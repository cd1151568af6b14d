/*
 * Sets up the shared projectile cast with its own template and push, without bleeding.
 */
#include "spells/StunShot.h"

#include "presentation/ParticleController.h"

namespace qm {

StunShot::StunShot()
    : ProjectileSpell({Spells::stunShot, "StunShot", &ParticleController::StunShot, kPush, false}) {}

}  // namespace qm
