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
#include "spells/AreaQuery.h"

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

void DashSpell::UseSpell() {
    CharacterStats* owner = _characterStats.Get();
    if (!owner || !owner->isPlayer) return;
    // Without the player's mover there is nothing to dash; refused before the
    // sound and the cooldown, like a bot's cast.
    CharacterMechanics* mechanics = characterMechanics.Get();
    if (!mechanics || !mechanics->characterController) return;
    // Another dash has the body (or the player has fallen): two dashes at
    // once would add up, hand the steering back when the first ends, and
    // set the animation flipping between their states every frame.
    if (!mechanics->canMove) return;
    if (!PassCastGate()) return;

    BeginActiveCast();
    fell_ = false;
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
    if (!mechanics || Fallen()) return;
    CharacterController* mover = mechanics->characterController.Get();
    if (!mover) return;
    moveVector.y = mechanics->gravityForce;
    const float f = Time::deltaTime();
    mover->Move({moveVector.x * f, mechanics->gravityForce * f, moveVector.z * f});
}

void DashSpell::EndSpell() {
    if (Animator* animator = chAnimator.Get()) animator->SetBool(kind_.animationFlag, false);
    // After a fall the death took the steering away and only a revival gives
    // it back: handing it back here would let a dead player walk.
    if (CharacterMechanics* mechanics = characterMechanics.Get(); mechanics && !Fallen()) {
        mechanics->canMove = true;
    }
    ShowDash(false);
}

bool DashSpell::Fallen() {
    // The death switched the mover off: moving it would carry the body
    // through walls and fighters.
    const CharacterStats* owner = _characterStats.Get();
    if (!owner || owner->isDead) fell_ = true;
    return fell_;
}

Vector3 DashSpell::VectorDefinition(float angle) const {
    const float a = std::fabs(angle);
    if (a <= 90.0f) return {speed * a / 90.0f, 0.0f, speed * (1.0f - a / 90.0f)};
    if (a <= 180.0f) return {speed * (1.0f - (a - 90.0f) / 90.0f), 0.0f, -speed * (a - 90.0f) / 90.0f};
    if (a <= 270.0f) return {-speed * (a - 180.0f) / 90.0f, 0.0f, -speed * (1.0f - (a - 180.0f) / 90.0f)};
    return {-speed * (1.0f - (a - 270.0f) / 90.0f), 0.0f, speed * (a - 270.0f) / 90.0f};
}

Ref<CharacterStats> DashSpell::StrikeTouched(Collider& other) {
    if (!isActiv || Fallen()) return {};
    CharacterStats* caster = _characterStats.Get();
    CharacterStats* fighter = other.gameObject().GetComponent<CharacterStats>();
    if (!caster || !fighter || fighter == caster) return {};
    const float amount = static_cast<float>(static_cast<int>(caster->damage * spellModifier / 100.0f));
    Ref<CharacterStats> struck = fighter;
    fighter->TakeDamage(AreaQuery::BlowBy(*caster, amount, false, true));
    return struck;
}

void DashSpell::ShowDash(bool state) {
    if (ParticleController* particles = particleController.Get()) (particles->*kind_.effect)(state);
}

}  // namespace qm
