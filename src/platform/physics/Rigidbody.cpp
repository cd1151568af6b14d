/*
 * Holds a body's settings and hands its motion to the physics world while it is in one. With
 * `world_` null the speed lives in `velocity_`; with it set, velocity reads and writes go to the
 * world instead. A setter that calls SettingsChanged stores its value first, so the world finds
 * the new setting. EngineEnabled joins the world of the object's scene; EngineDisabled and the
 * destructor leave it.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace qm {

namespace {
constexpr float kMinMass = 1e-4f;  // kilograms
}

// Reads velocity() rather than the field, so a copy of a simulated body starts with its live
// speed. `record_` and `world_` stay null: the copy is in no world until it is enabled itself.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      freezeRotation_(other.freezeRotation_),
      velocity_(other.velocity()) {}

Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::SetMass(float kilograms) {
    // Negated so that NaN, which fails every comparison, also ends up at the minimum.
    if (!(kilograms >= kMinMass)) {
        Log::Warning("Rigidbody on '" + name() + "': mass " + std::to_string(kilograms) +
                     " kg is below the 0.0001 kg minimum; 0.0001 kg is used");
        kilograms = kMinMass;
    }
    mass_ = kilograms;
    SettingsChanged();
}

void Rigidbody::SetDrag(float perSecond) { drag_ = perSecond < 0.0f ? 0.0f : perSecond; }

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    // Without this, the old speed would return when the flag is cleared outside a world.
    if (value) velocity_ = Vector3::zero();
    isKinematic_ = value;
    SettingsChanged();
}

void Rigidbody::SetFreezeRotation(bool value) {
    freezeRotation_ = value;
    SettingsChanged();
}

Vector3 Rigidbody::velocity() const {
    if (isKinematic_) return Vector3::zero();
    return world_ ? world_->BodyVelocity(*this) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 value) {
    if (isKinematic_) return;
    if (world_) {
        world_->SetBodyVelocity(*this, value);
    } else {
        velocity_ = value;
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // Without a world no step would use the force, so it is dropped, not kept as a velocity is.
    if (isKinematic_ || !world_) return;
    switch (mode) {
        case ForceMode::Force:
            world_->AddBodyForce(*this, force, false);
            break;
        case ForceMode::Impulse:
            world_->AddBodyForce(*this, force, true);
            break;
        case ForceMode::Acceleration:
            // Force is mass times acceleration: 3 units/s² on 2 kg becomes 6 N. The last argument
            // tells an impulse (true) from a force spread over the step (false).
            world_->AddBodyForce(*this, force * mass_, false);
            break;
        case ForceMode::VelocityChange:
            world_->AddBodyForce(*this, force * mass_, true);
            break;
    }
}

void Rigidbody::EngineEnabled() {
    if (Scene* scene = gameObject().scene()) scene->Service<PhysicsWorld>().Add(*this);
}

void Rigidbody::EngineDisabled() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::SettingsChanged() {
    if (world_) world_->BodySettingsChanged(*this);
}

}  // namespace qm
