/*
 * Casts a spin that strikes everyone around the caster in the same call. UseSpell passes the gate,
 * begins the cast, starts the visuals and lets AreaQuery deal one shared blow; Update only steps
 * the timers.
 */
#include "spells/CircularKick.h"

#include "combat/CharacterStats.h"
#include "platform/animation/Animator.h"
#include "presentation/ParticleController.h"
#include "spells/AreaQuery.h"

namespace qm {

void CircularKick::Start() { StartSpell(Spells::circularKick, "CircularKick"); }

void CircularKick::Update() { InstantSpellStep(); }

void CircularKick::UseSpell() {
    if (!PassCastGate()) return;
    BeginInstantCast();
    if (Animator* animator = chAnimator.Get()) animator->SetTrigger("CircularAttack");
    if (ParticleController* effects = particleController.Get()) effects->CircularKickEffect();
    CharacterStats* owner = _characterStats.Get();
    if (!owner) return;
    // The cast to int drops the fraction: damage 15 at 150 percent is 22.5 and strikes for 22.
    const auto amount = static_cast<float>(static_cast<int>(owner->damage * spellModifier / 100.0f));
    AreaQuery::StrikeAround(*owner, kRadius, AreaQuery::BlowBy(*owner, amount, false, true));
}

float CircularKick::ReturnRecoveryTimeForButton() { return RecoveryFraction(); }
bool CircularKick::ReturnCdState() { return IsCd; }
Spells::SpellType CircularKick::ReturnSpellType() { return spellType; }

}  // namespace qm
