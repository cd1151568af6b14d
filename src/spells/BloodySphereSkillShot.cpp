/*
 * Hands the projectile's stored blow to each fighter it strikes.
 */
#include "spells/BloodySphereSkillShot.h"

namespace qm {

void BloodySphereSkillShot::StrikeFighter(CharacterStats& fighter) { fighter.TakeDamage(damageInfo); }

}  // namespace qm
