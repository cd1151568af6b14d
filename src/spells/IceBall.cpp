/*
 * Sets up the shared projectile spell with the ice ball's values.
 */
#include "spells/IceBall.h"

#include "presentation/ParticleController.h"

namespace qm {

IceBall::IceBall()
    : ProjectileSpell({Spells::iceBall, "IceBall", &ParticleController::IceBall, kPush, false}) {}

}  // namespace qm
