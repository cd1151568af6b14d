#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace qm {

class Rigidbody;
class PhysicsWorld;

namespace detail {
struct ColliderProxy;
}

/// The geometry of a collider in its object's local frame, before the
/// object's scale is applied.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 halfExtents;  // Box: half the size on each local axis, units
    float radius = 0.0f;  // Sphere, Capsule: units
    float height = 0.0f;  // Capsule: end to end along local y, caps included, units
    /// Capsule only: the axis stays world-up whatever the object's rotation
    /// (the character mover's capsule never tips over).
    bool upright = false;
};

/// A physics shape on an object: a volume that other bodies collide with,
/// that sphere queries find, or, as a trigger, that reports bodies entering
/// it (OnTriggerEnter on both objects). A collider takes its object's layer
/// and follows its Transform; it joins the scene's physics world while it is
/// enabled on an active object and leaves it when disabled or destroyed.
///
/// Copying (Instantiate) copies the settings; the clone joins the world on
/// its own when it is enabled.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    /// Offset of the shape from the object's origin, in the object's local frame.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value);
    /// A trigger has no physical response: bodies pass through it, and each
    /// collider that begins to overlap it is reported once.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);

    /// The Rigidbody on this object or on the nearest parent that has one;
    /// nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// The object's physics layer (0–31).
    int layer() const;
    /// The order in which the collider first joined a world (1 for the first
    /// in the process; 0 before it ever joined): the order the sphere query
    /// lists colliders in.
    std::uint64_t joinOrder() const { return serial_; }

    /// Local geometry; the world applies the object's scale.
    virtual ColliderShape Shape() const = 0;

protected:
    void EngineEnabled() override;
    void EngineDisabled() override;
    /// Subclasses call this when their size settings change, so the world
    /// rebuilds the shape before its next step or query.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Physics;
    friend class CharacterController;

    Vector3 center_;
    bool isTrigger_ = false;
    std::uint64_t serial_ = 0;  // process-wide join order, given when the collider first joins a world
    detail::ColliderProxy* proxy_ = nullptr;  // set while the collider is in a world
    PhysicsWorld* world_ = nullptr;
};

}  // namespace qm
