#include "spells/ProjectileSpell.h"

#include <string>

#include "combat/CharacterStats.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "presentation/ParticleController.h"
#include "spells/AreaQuery.h"
#include "spells/SkillShot.h"

namespace qm {

void ProjectileSpell::UseSpell() {
    if (!PassCastGate()) return;
    StartCoroutine(CastSpell());
}

Coroutine ProjectileSpell::CastSpell() {
    BeginInstantCast();
    if (Animator* animator = chAnimator.Get()) animator->SetTrigger("SkillShot");
    // Ends here, with no projectile, if the caster's object goes meanwhile.
    co_await WaitForSeconds{kCastDelay};
    Launch();
}

void ProjectileSpell::Launch() {
    CharacterStats* caster = _characterStats.Get();
    if (!caster) return;  // a spell on an object that is no fighter throws nothing
    ParticleController* particles = particleController.Get();
    GameObject* original = particles ? (particles->*kind_.projectile).Get() : nullptr;
    if (!original) {
        Log::Error(std::string(Spells::Name(kind_.type)) + " on '" + gameObject().name() +
                   "': the fighter's ParticleController has no " + std::string(kind_.element) +
                   " projectile template; nothing is thrown");
        return;
    }
    // Where the caster stands and looks now, at the end of the wait.
    const Vector3 feet = transform().position();
    GameObject* copy = Instantiate(original, {feet.x, feet.y + 1.0f, feet.z}, transform().rotation());
    SkillShot* shot = copy->GetComponent<SkillShot>();
    Rigidbody* body = copy->GetComponent<Rigidbody>();
    if (!shot || !body) {
        Log::Error(std::string(kind_.element) +
                   " projectile template: needs a SkillShot component and a Rigidbody on its root; the copy "
                   "is removed");
        DestroyImmediate(copy);
        return;
    }

    // The caster's damage is cut to a whole number first; the product is
    // left for the receiver to truncate.
    const float amount = spellModifier / 100.0f * static_cast<float>(static_cast<int>(caster->damage));
    const CharacterStats::DamageInfo blow = AreaQuery::BlowBy(*caster, amount, kind_.bleeding, true);
    shot->SetParameters(caster, blow, kEffectTime);
    body->AddForce(copy->transform().forward() * kind_.push, ForceMode::Force);
}

}  // namespace qm
