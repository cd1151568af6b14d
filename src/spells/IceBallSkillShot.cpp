#include "spells/IceBallSkillShot.h"

#include "combat/FreezingEffect.h"
#include "platform/core/GameObject.h"

namespace qm {

void IceBallSkillShot::StrikeFighter(CharacterStats& fighter) {
    // Before the blow and whatever it does; each pass adds a freeze of its own.
    fighter.gameObject().AddComponent<FreezingEffect>()->SetTimer(timeFreez);
    fighter.TakeDamage(damageInfo);
}

}  // namespace qm
