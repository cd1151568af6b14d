#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace qm {

// The copy belongs to another object: it joins a world when it is enabled,
// under a serial of its own.
Collider::Collider(const Collider& other)
    : Component(other), center_(other.center_), isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
    // Components leave the world in OnDisable; this only guards against a
    // component freed while still registered.
    if (world_) world_->Remove(*this);
}

void Collider::SetCenter(Vector3 value) {
    center_ = value;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

int Collider::layer() const { return gameObject().layer(); }

void Collider::EngineEnabled() {
    if (Scene* scene = gameObject().scene()) scene->Service<PhysicsWorld>().Add(*this);
}

void Collider::EngineDisabled() {
    if (world_) world_->Remove(*this);
}

void Collider::ShapeChanged() {
    if (world_) world_->ShapeChanged(*this);
}

}  // namespace qm
