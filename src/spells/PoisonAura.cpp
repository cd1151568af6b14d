/*
 * Runs a timed damage aura on the base's duration step. A cast only sets the active state,
 * animation and particles; the blows come from later frames, each of which either pulses or counts
 * down. When the active time runs out, the base calls back to switch the particles off, and only
 * then does the cooldown start to run.
 */
#include "spells/PoisonAura.h"

#include "combat/CharacterStats.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "presentation/ParticleController.h"
#include "spells/AreaQuery.h"

namespace qm {

void PoisonAura::Start() {
    tickTimer = 0.0f;
    StartSpell(Spells::poisonAura, "PoisonAura");
    // Must follow StartSpell, which finds the owner and reads the percentage. Damage 50 at 15
    // percent stores 7.5, and each pulse then strikes for 7.
    if (CharacterStats* owner = _characterStats.Get()) damageOntick = owner->damage * spellModifier / 100.0f;
}

void PoisonAura::OnTick() { DurationSpellStep(); }

void PoisonAura::UseSpell() {
    if (!PassCastGate()) return;
    BeginActiveCast();
    if (Animator* animator = chAnimator.Get()) animator->SetTrigger("MagicArea");
    if (ParticleController* effects = particleController.Get()) effects->PoisonAuraEffect(true);
}

// The frame that pulses does not also count down, so pulses fall one
// interval plus a frame apart.
void PoisonAura::WhileActive() {
    if (tickTimer <= 0.0f) {
        OnTickSpell();
        tickTimer = kPulseInterval;
    } else {
        tickTimer -= Time::deltaTime();
    }
}

void PoisonAura::OnTickSpell() {
    CharacterStats* owner = _characterStats.Get();
    if (!owner) return;
    const auto amount = static_cast<float>(static_cast<int>(damageOntick));
    AreaQuery::StrikeAround(*owner, kRadius, AreaQuery::BlowBy(*owner, amount, false, false));
}

void PoisonAura::EndSpell() {
    if (ParticleController* effects = particleController.Get()) effects->PoisonAuraEffect(false);
}

float PoisonAura::ReturnRecoveryTimeForButton() { return RecoveryFraction(); }
bool PoisonAura::ReturnCdState() { return IsCd; }
Spells::SpellType PoisonAura::ReturnSpellType() { return spellType; }

}  // namespace qm
