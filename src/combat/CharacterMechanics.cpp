#include "combat/CharacterMechanics.h"

#include <cmath>
#include <string>

#include "combat/CharacterStats.h"
#include "combat/MobileController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/CharacterController.h"

namespace qm {
namespace {

constexpr float kGravity = -20.0f;       // units per second squared
constexpr float kGroundedSpeed = -1.0f;  // units per second, keeps the mover in ground contact
// Input this close to the world's forward, but not on it, keeps the facing.
constexpr float kIgnoredTurnDegrees = 1.0f;

// Turns `facing` toward `target` by at most `maxRadians`. Exactly opposite
// directions leave the plane of the turn open, and the general rotation
// picks a tilted one, which would pitch the fighter over on a full reversal
// of the joystick; the fighter turns about the world's up instead.
Vector3 TurnToward(Vector3 facing, Vector3 target, float maxRadians) {
    const Vector3 from = facing.Normalized();
    const Vector3 to = target.Normalized();
    const bool opposite = from != Vector3::zero() && to != Vector3::zero() &&
                          Vector3::Cross(from, to).SqrMagnitude() < 1e-12f && Vector3::Dot(from, to) < 0.0f;
    if (!opposite) return Vector3::RotateTowards(facing, target, maxRadians, 0.0f);
    if (maxRadians >= Mathf::PI) return to * facing.Magnitude();
    return Quaternion::AngleAxis(maxRadians * Mathf::Rad2Deg, Vector3::up()) * facing;
}

}  // namespace

// Looked up as soon as the fighter exists, so a spell that starts before this
// component does already finds the mover; Start looks again, as components
// may be added between the two.
void CharacterMechanics::Awake() { FindSiblings(); }

void CharacterMechanics::OnClone(const CloneMap& map) {
    map.Remap(characterStats);
    map.Remap(characterController);
    map.Remap(chAnimator);
}

void CharacterMechanics::FindSiblings() {
    characterStats = GetComponent<CharacterStats>();
    characterController = GetComponent<CharacterController>();
    chAnimator = GetComponent<Animator>();
}

void CharacterMechanics::Start() {
    canMove = true;
    FindSiblings();
    GameObject* joystickObject = FindWithTag("Joystick");
    mobileController = joystickObject ? joystickObject->GetComponent<MobileController>() : nullptr;

    if (!characterStats)
        Log::Error("CharacterMechanics on '" + name() + "': no CharacterStats; the fighter cannot walk");
    if (!characterController) {
        Log::Error("CharacterMechanics on '" + name() + "': no CharacterController; the fighter cannot walk");
    }
    if (!mobileController) {
        Log::Info("CharacterMechanics on '" + name() +
                  "': no object tagged \"Joystick\" with a MobileController; walking reads the keyboard and "
                  "controller axes only");
    }
}

void CharacterMechanics::Update() {
    if (!canMove) return;
    // Missing siblings were reported at Start; a fighter without them stays put.
    if (!characterStats || !characterController) return;
    Move();
    Gravity();
}

float CharacterMechanics::InputHorizontal() const {
    if (MobileController* joystick = mobileController.Get()) return joystick->Horizontal();
    return Input::GetAxis("Horizontal");
}

float CharacterMechanics::InputVertical() const {
    if (MobileController* joystick = mobileController.Get()) return joystick->Vertical();
    return Input::GetAxis("Vertical");
}

void CharacterMechanics::Move() {
    CharacterStats& stats = *characterStats;
    Animator* animator = chAnimator.Get();
    if (stats.stun) {
        if (animator) animator->SetBool("Move", false);
        return;
    }

    const float speed = stats.movementSpeed;
    moveVector = {InputHorizontal() * speed, 0.0f, InputVertical() * speed};
    if (animator) animator->SetBool("Move", moveVector.x != 0.0f || moveVector.z != 0.0f);

    // Measured from the world's forward, not from the fighter's facing: input
    // a hair off straight ahead leaves the facing alone. A zero vector also
    // measures 0, and turning toward it keeps the facing as it is.
    const float alpha = Vector3::Angle(Vector3::forward(), moveVector);
    if (alpha > kIgnoredTurnDegrees || alpha == 0.0f) {
        // A per-frame amount on purpose: the turn does not follow the frame time.
        const Vector3 direction = TurnToward(transform().forward(), moveVector, speed);
        transform().SetRotation(Quaternion::LookRotation(direction));
    }

    moveVector.y = gravityForce;
    characterController->Move(moveVector * Time::deltaTime());
}

void CharacterMechanics::Gravity() {
    if (characterController->isGrounded()) {
        gravityForce = kGroundedSpeed;
    } else {
        gravityForce += kGravity * Time::deltaTime();
    }
}

}  // namespace qm
