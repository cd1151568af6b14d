/*
 * Strikes and freezes every fighter around the caster in one blast. UseSpell passes the gate,
 * begins the cast and calls OnTickSpell once; OnTick only steps the timers. The victims are walked
 * here rather than through StrikeAround because each also needs a freeze.
 */
#include "spells/FrostExplosion.h"

#include "combat/CharacterStats.h"
#include "combat/FreezingEffect.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "presentation/ParticleController.h"
#include "spells/AreaQuery.h"

namespace qm {

void FrostExplosion::Start() { StartSpell(Spells::frostExplosion, "FrostExplosion"); }

void FrostExplosion::OnTick() { InstantSpellStep(); }

void FrostExplosion::UseSpell() {
    if (!PassCastGate()) return;
    BeginInstantCast();
    if (Animator* animator = chAnimator.Get()) animator->SetTrigger("MagicArea");
    if (ParticleController* effects = particleController.Get()) effects->FrostExplosionEffect();
    OnTickSpell();
}

void FrostExplosion::OnTickSpell() {
    CharacterStats* owner = _characterStats.Get();
    if (!owner) return;
    // The blow is built anew for each victim: damage 25 at 50 percent gives 12.5, unless an
    // earlier blow changed the caster's damage.
    for (const Ref<CharacterStats>& found : AreaQuery::FightersAround(*owner, kRadius)) {
        CharacterStats* victim = found.Get();
        if (!victim) continue;
        // The caster's damage now, left whole: TakeDamage truncates it.
        victim->TakeDamage(AreaQuery::BlowBy(*owner, owner->damage * spellModifier / 100.0f, false, false));
        // Each blast adds a freeze of its own, even to a fighter already frozen.
        victim->gameObject().AddComponent<FreezingEffect>();  // the default 3 s
    }
}

float FrostExplosion::ReturnRecoveryTimeForButton() { return RecoveryFraction(); }
bool FrostExplosion::ReturnCdState() { return IsCd; }
Spells::SpellType FrostExplosion::ReturnSpellType() { return spellType; }

}  // namespace qm
