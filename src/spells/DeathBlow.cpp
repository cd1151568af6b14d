/*
 * Casts a spin whose blow also causes bleeding. The whole strike happens inside UseSpell, once the
 * gate has let it through; OnTick afterwards only steps the timers.
 */
#include "spells/DeathBlow.h"

#include "combat/CharacterStats.h"
#include "platform/animation/Animator.h"
#include "presentation/ParticleController.h"
#include "spells/AreaQuery.h"

namespace qm {

void DeathBlow::Start() { StartSpell(Spells::deathBlow, "DeathBlow"); }

void DeathBlow::OnTick() { InstantSpellStep(); }

void DeathBlow::UseSpell() {
    if (!PassCastGate()) return;
    BeginInstantCast();
    if (Animator* animator = chAnimator.Get()) animator->SetTrigger("CircularAttack");
    if (ParticleController* effects = particleController.Get()) effects->DeathBlowEffect();
    CharacterStats* owner = _characterStats.Get();
    if (!owner) return;
    // Cut to a whole number before the blow is built: damage 25 at 250 percent is 62.5 and becomes
    // 62.
    const auto amount = static_cast<float>(static_cast<int>(owner->damage * spellModifier / 100.0f));
    // The first flag makes the blow bleed, the second makes it undodgeable.
    AreaQuery::StrikeAround(*owner, kRadius, AreaQuery::BlowBy(*owner, amount, true, true));
}

float DeathBlow::ReturnRecoveryTimeForButton() { return RecoveryFraction(); }
bool DeathBlow::ReturnCdState() { return IsCd; }
Spells::SpellType DeathBlow::ReturnSpellType() { return spellType; }

}  // namespace qm
