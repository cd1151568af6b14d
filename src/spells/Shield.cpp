#include "spells/Shield.h"

#include "combat/CharacterStats.h"
#include "platform/animation/Animator.h"
#include "presentation/ParticleController.h"

namespace qm {

void Shield::Start() { StartSpell(Spells::shield, "Shield"); }

void Shield::OnTick() { DurationSpellStep(); }

void Shield::UseSpell() {
    if (!PassCastGate()) return;
    if (CharacterStats* owner = _characterStats.Get()) owner->shield = true;
    BeginActiveCast();
    if (Animator* animator = chAnimator.Get()) animator->SetTrigger("CastSpell");
    if (ParticleController* effects = particleController.Get()) effects->ShieldEffect(true);
}

// The fighter's flag is a plain boolean: a second shield still running on
// the same fighter loses its effect here too.
void Shield::EndSpell() {
    if (CharacterStats* owner = _characterStats.Get()) owner->shield = false;
    if (ParticleController* effects = particleController.Get()) effects->ShieldEffect(false);
}

float Shield::ReturnRecoveryTimeForButton() { return RecoveryFraction(); }
bool Shield::ReturnCdState() { return IsCd; }
Spells::SpellType Shield::ReturnSpellType() { return spellType; }

}  // namespace qm
