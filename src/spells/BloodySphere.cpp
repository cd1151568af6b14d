/*
 * Sets up the shared projectile spell with the bloody sphere's type, effect and push.
 */
#include "spells/BloodySphere.h"

#include "presentation/ParticleController.h"

namespace qm {

BloodySphere::BloodySphere()
    : ProjectileSpell(
          {Spells::bloodySphere, "BloodySphere", &ParticleController::BloodySphere, kPush, true}) {}

}  // namespace qm
