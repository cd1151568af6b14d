#include "spells/DashSpell.h"

#include <cmath>
#include <string>

#include "combat/CharacterMechanics.h"
#include "combat/CharacterStats.h"
#include "platform/animation/Animator.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "presentation/ParticleController.h"

namespace qm {

void DashSpell::Start() {
    // Whoever owns the spell, the dash drives the player's body: only the
    // player ever passes the cast gate.
    GameObject* player = FindWithTag("Player");
    characterMechanics = player ? player->GetComponent<CharacterMechanics>() : nullptr;
    StartSpell(kind_.type, kind_.element);
    if (!characterMechanics) {
        Log::Error(std::string(Spells::Name(kind_.type)) + " on '" + gameObject().name() +
                   "': no object tagged \"Player\" with a CharacterMechanics; the dash cannot be cast");
    }
}

float DashSpell::ReturnRecoveryTimeForButton() {
    // A spell without a cooldown shows an empty overlay rather than 0 / 0.
    return cooldown > 0.0f ? currentCooldown / cooldown : 0.0f;
}

void DashSpell::UseSpell() {
    CharacterStats* owner = _characterStats.Get();
    if (!owner || !owner->isPlayer) return;
    // Without the player's mover there is nothing to dash; refused before the
    // sound and the cooldown, like a bot's cast.
    CharacterMechanics* mechanics = characterMechanics.Get();
    if (!mechanics || !mechanics->characterController) return;
    if (!PassCastGate()) return;

    BeginActiveCast();
    if (Animator* animator = chAnimator.Get()) {
        animator->SetBool("Move", false);
        animator->SetBool(kind_.animationFlag, true);
    }
    mechanics->canMove = false;
    moveVector = VectorDefinition(transform().localEulerAngles().y);
    Move();
    ShowDash(true);
}

void DashSpell::Move() {
    CharacterMechanics* mechanics = characterMechanics.Get();
    if (!mechanics) return;
    CharacterController* mover = mechanics->characterController.Get();
    if (!mover) return;
    // The death switched the mover off: moving it now would carry the body
    // through walls and fighters.
    const CharacterStats* owner = _characterStats.Get();
    if (!owner || owner->isDead) return;
    moveVector.y = mechanics->gravityForce;
    const float f = Time::deltaTime();
    mover->Move({moveVector.x * f, mechanics->gravityForce * f, moveVector.z * f});
}

void DashSpell::EndSpell() {
    if (Animator* animator = chAnimator.Get()) animator->SetBool(kind_.animationFlag, false);
    if (CharacterMechanics* mechanics = characterMechanics.Get()) {
        // A dead player's steering stays off; its revival gives it back.
        const CharacterStats* owner = _characterStats.Get();
        if (owner && !owner->isDead) mechanics->canMove = true;
    }
    ShowDash(false);
}

Vector3 DashSpell::VectorDefinition(float angle) const {
    const float a = std::fabs(angle);
    if (a <= 90.0f) return {speed * a / 90.0f, 0.0f, speed * (1.0f - a / 90.0f)};
    if (a <= 180.0f) return {speed * (1.0f - (a - 90.0f) / 90.0f), 0.0f, -speed * (a - 90.0f) / 90.0f};
    if (a <= 270.0f) return {-speed * (a - 180.0f) / 90.0f, 0.0f, -speed * (1.0f - (a - 180.0f) / 90.0f)};
    return {-speed * (1.0f - (a - 270.0f) / 90.0f), 0.0f, speed * (a - 270.0f) / 90.0f};
}

Ref<CharacterStats> DashSpell::StrikeTouched(Collider& other) {
    if (!isActiv) return {};
    CharacterStats* caster = _characterStats.Get();
    // A fallen player's dash strikes nobody.
    if (!caster || caster->isDead) return {};
    CharacterStats* fighter = other.gameObject().GetComponent<CharacterStats>();
    if (!fighter || fighter == caster) return {};

    CharacterStats::DamageInfo blow;
    blow.damageValue = static_cast<float>(static_cast<int>(caster->damage * spellModifier / 100.0f));
    blow.isBleeding = false;
    blow.isCritical = false;
    blow.cantВodge = true;
    blow.attackCharacter = caster;
    blow.attackerName = caster->name;
    Ref<CharacterStats> struck = fighter;
    fighter->TakeDamage(blow);
    return struck;
}

void DashSpell::ShowDash(bool state) {
    if (ParticleController* particles = particleController.Get()) (particles->*kind_.effect)(state);
}

}  // namespace qm
