/*
 * Keeps the capsule's dimensions and movement limits, and stores the outcome of each move for
 * later queries. Radius and height changes are announced through ShapeChanged(); slope limit and
 * skin width need no such call, as the world reads them afresh on each collided move.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"

namespace qm {

// The copy starts its own history: not grounded until its first move.
CharacterController::CharacterController(const CharacterController& other)
    : Collider(other),
      radius_(other.radius_),
      height_(other.height_),
      stepOffset_(other.stepOffset_),
      slopeLimit_(other.slopeLimit_),
      skinWidth_(other.skinWidth_) {}

CharacterController::~CharacterController() = default;

void CharacterController::SetRadius(float value) {
    radius_ = std::max(value, 0.0f);
    ShapeChanged();
}

void CharacterController::SetHeight(float value) {
    height_ = std::max(value, 0.0f);
    ShapeChanged();
}

void CharacterController::SetSlopeLimit(float degrees) { slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f); }

void CharacterController::SetSkinWidth(float value) { skinWidth_ = std::max(value, 0.0f); }

ColliderShape CharacterController::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.radius = radius_;
    shape.height = height_;
    shape.upright = true;
    return shape;
}

CharacterController::CollisionFlags CharacterController::Move(Vector3 displacement) {
    Transform& moved = transform();
    Vector3 before = moved.position();
    if (world_ && isActiveAndEnabled()) {
        // A local, because MoveCharacter clears its output first and then reads isGrounded() from
        // the previous move to decide on the step lift; passing isGrounded_ itself would stop that
        // lift.
        bool grounded = false;
        flags_ = static_cast<CollisionFlags>(world_->MoveCharacter(*this, displacement, grounded));
        isGrounded_ = grounded;
    } else {
        moved.SetPosition(before + displacement);
        flags_ = None;
        isGrounded_ = false;
    }
    float frame = Time::deltaTime();
    // Measured from the position reached, so blocked motion doesn't count: 0.1 units in 0.02 s
    // gives 5 units/s. A zero frame time gives zero instead of a division by zero.
    velocity_ = frame > 0.0f ? (moved.position() - before) / frame : Vector3::zero();
    return flags_;
}

void CharacterController::EngineDisabled() {
    Collider::EngineDisabled();
    // Otherwise the first move after re-enabling could step up from ground it has left.
    isGrounded_ = false;
}

}  // namespace qm
