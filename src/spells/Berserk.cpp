/*
 * Raises the caster's attack speed for a while, then gives the same amount back. UseSpell keeps
 * the added amount in startParam and EndSpell negates it, so the field must not change between the
 * two.
 */
#include "spells/Berserk.h"

#include "combat/CharacterStats.h"
#include "platform/animation/Animator.h"
#include "presentation/ParticleController.h"

namespace qm {

void Berserk::Start() { StartSpell(Spells::berserk, "Berserk"); }

void Berserk::Update() { DurationSpellStep(); }

void Berserk::UseSpell() {
    if (!PassCastGate()) return;
    BeginActiveCast();
    if (Animator* animator = chAnimator.Get()) animator->SetTrigger("CastBoost");
    if (CharacterStats* owner = _characterStats.Get()) {
        // Only the difference is passed on: speed 2 with a modifier of 1.5 stores 1. An upgrade of
        // 0.5 meanwhile makes 3.5, and the end leaves 2.5.
        startParam = owner->attackSpeed * spellModifier - owner->attackSpeed;
        owner->UpdateAttackSpeed(startParam);
    }
    if (ParticleController* effects = particleController.Get()) effects->BerserkEffect(true);
}

// An amount rather than a factor, so an upgrade taken during the boost stays.
void Berserk::EndSpell() {
    if (CharacterStats* owner = _characterStats.Get()) owner->UpdateAttackSpeed(-startParam);
    if (ParticleController* effects = particleController.Get()) effects->BerserkEffect(false);
}

float Berserk::ReturnRecoveryTimeForButton() { return RecoveryFraction(); }
bool Berserk::ReturnCdState() { return IsCd; }
Spells::SpellType Berserk::ReturnSpellType() { return spellType; }

}  // namespace qm
