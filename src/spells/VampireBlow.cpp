/*
 * Strikes the fighters around the caster once and heals the caster according to how many were
 * struck. All of this happens inside the cast call; the per-frame step only runs the cooldown.
 */
#include "spells/VampireBlow.h"

#include "combat/CharacterStats.h"
#include "platform/animation/Animator.h"
#include "presentation/ParticleController.h"
#include "spells/AreaQuery.h"

namespace qm {

void VampireBlow::Start() { StartSpell(Spells::vampireBlow, "VampireBlow"); }

void VampireBlow::OnTick() { InstantSpellStep(); }

void VampireBlow::UseSpell() {
    if (!PassCastGate()) return;
    BeginInstantCast();
    if (Animator* animator = chAnimator.Get()) animator->SetTrigger("CircularAttack");
    if (ParticleController* effects = particleController.Get()) effects->VampireBlowEffect();
    CharacterStats* owner = _characterStats.Get();
    // Without an owner the cooldown has already begun, but nobody is struck or healed.
    if (!owner) return;
    // Cut to a whole number before both uses, so blow and healing agree: damage 55 at 50 percent
    // gives 27, and three fighters struck return 81.
    const int amount = static_cast<int>(owner->damage * spellModifier / 100.0f);
    const int struck = AreaQuery::StrikeAround(
        *owner, kRadius, AreaQuery::BlowBy(*owner, static_cast<float>(amount), false, true));
    // What was handed out, not what landed: a shield or invulnerability on a
    // victim does not cut the caster's share.
    const int regained = amount * struck;
    if (regained != 0) owner->Healing(regained);
}

float VampireBlow::ReturnRecoveryTimeForButton() { return RecoveryFraction(); }
bool VampireBlow::ReturnCdState() { return IsCd; }
Spells::SpellType VampireBlow::ReturnSpellType() { return spellType; }

}  // namespace qm
