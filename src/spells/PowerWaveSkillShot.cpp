/*
 * Deals the stored blow without ending the projectile, so it can strike further fighters.
 */
#include "spells/PowerWaveSkillShot.h"

namespace qm {

void PowerWaveSkillShot::StrikeFighter(CharacterStats& fighter) { fighter.TakeDamage(damageInfo); }

}  // namespace qm
