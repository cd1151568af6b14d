/*
 * Restores a share of the caster's maximum hit points in a single call. UseSpell heals first and
 * begins the cast last; OnTick then steps the timers.
 */
#include "spells/Healing.h"

#include "combat/CharacterStats.h"
#include "platform/animation/Animator.h"
#include "presentation/ParticleController.h"

namespace qm {

void Healing::Start() { StartSpell(Spells::treatment, "Healing"); }

void Healing::OnTick() { InstantSpellStep(); }

void Healing::UseSpell() {
    if (!PassCastGate()) return;
    // The fraction is dropped: 250 maximum hit points at 15 percent is 37.5 and heals 37. Without
    // an owner the heal is skipped, yet the cast still begins.
    if (CharacterStats* owner = _characterStats.Get()) {
        // Whole hit points; the popup shows this amount even where the bar caps it.
        owner->Healing(static_cast<int>(owner->maxHp * spellModifier / 100.0f));
    }
    if (Animator* animator = chAnimator.Get()) animator->SetTrigger("CastSpell");
    if (ParticleController* effects = particleController.Get()) effects->HealStreamEffect();
    BeginInstantCast();
}

float Healing::ReturnRecoveryTimeForButton() { return RecoveryFraction(); }
bool Healing::ReturnCdState() { return IsCd; }
Spells::SpellType Healing::ReturnSpellType() { return spellType; }

}  // namespace qm
