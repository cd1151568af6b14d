#include "spells/IceStorm.h"

#include "combat/CharacterStats.h"
#include "combat/FreezingEffect.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "presentation/ParticleController.h"
#include "spells/AreaQuery.h"

namespace qm {

void IceStorm::Start() {
    tickTimer = 0.0f;
    StartSpell(Spells::iceStorm, "IceStorm");
}

void IceStorm::OnTick() { DurationSpellStep(); }

void IceStorm::UseSpell() {
    if (!PassCastGate()) return;
    BeginActiveCast();
    if (Animator* animator = chAnimator.Get()) animator->SetTrigger("MagicArea");
    if (ParticleController* effects = particleController.Get()) effects->IceStormEffect(true);
}

// The frame that pulses does not also count down, so pulses fall one
// interval plus a frame apart.
void IceStorm::WhileActive() {
    if (tickTimer <= 0.0f) {
        OnTickSpell();
        tickTimer = kPulseInterval;
    } else {
        tickTimer -= Time::deltaTime();
    }
}

void IceStorm::OnTickSpell() {
    CharacterStats* owner = _characterStats.Get();
    if (!owner) return;
    for (const Ref<CharacterStats>& found : AreaQuery::FightersAround(*owner, kRadius)) {
        CharacterStats* victim = found.Get();
        if (!victim) continue;
        // One freeze per fighter from the storm: a running one (the first,
        // if there are several) is held at 1 s rather than slowed again.
        FreezingEffect* freeze = victim->GetComponent<FreezingEffect>();
        if (!freeze) freeze = victim->gameObject().AddComponent<FreezingEffect>();
        freeze->timer = kFreezeHeld;  // before a new freeze's own start
    }
}

void IceStorm::EndSpell() {
    if (ParticleController* effects = particleController.Get()) effects->IceStormEffect(false);
}

float IceStorm::ReturnRecoveryTimeForButton() { return RecoveryFraction(); }
bool IceStorm::ReturnCdState() { return IsCd; }
Spells::SpellType IceStorm::ReturnSpellType() { return spellType; }

}  // namespace qm
