#include "spells/Acceleration.h"

#include "combat/CharacterStats.h"
#include "platform/animation/Animator.h"
#include "presentation/ParticleController.h"

namespace qm {

void Acceleration::Start() { StartSpell(Spells::acceleration, "Acceleration"); }

void Acceleration::Update() { DurationSpellStep(); }

void Acceleration::UseSpell() {
    if (!PassCastGate()) return;
    BeginActiveCast();
    if (Animator* animator = chAnimator.Get()) animator->SetTrigger("CastBoost");
    if (CharacterStats* owner = _characterStats.Get()) {
        startParam = owner->movementSpeed * spellModifier - owner->movementSpeed;
        owner->movementSpeed = spellModifier * owner->movementSpeed;
    }
    if (ParticleController* effects = particleController.Get()) effects->AccelerationEffect(true);
}

// An amount rather than a factor: an upgrade or a freeze that changed the
// speed meanwhile keeps its own share, and unwinds by itself.
void Acceleration::EndSpell() {
    if (CharacterStats* owner = _characterStats.Get()) owner->movementSpeed -= startParam;
    if (ParticleController* effects = particleController.Get()) effects->AccelerationEffect(false);
}

float Acceleration::ReturnRecoveryTimeForButton() { return RecoveryFraction(); }
bool Acceleration::ReturnCdState() { return IsCd; }
Spells::SpellType Acceleration::ReturnSpellType() { return spellType; }

}  // namespace qm
