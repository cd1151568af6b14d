#include "spells/StunShotSkillShot.h"

#include "combat/StunEffect.h"
#include "platform/core/GameObject.h"

namespace qm {

void StunShotSkillShot::StrikeFighter(CharacterStats& fighter) {
    // Before the blow and whatever it does: an invulnerable or dead fighter is stunned too.
    fighter.gameObject().AddComponent<StunEffect>()->StartEffectParam(timeStun);
    fighter.TakeDamage(damageInfo);
    CreateExplosion();
}

}  // namespace qm
