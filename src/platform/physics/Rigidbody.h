#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace qm {

class PhysicsWorld;

namespace detail {
struct BodyRecord;
}

enum class ForceMode {
    Force,           ///< newtons, spread over the next physics step
    Impulse,         ///< newton-seconds, applied at once
    Acceleration,    ///< units/s², over the next step, whatever the mass
    VelocityChange,  ///< units/s, at once, whatever the mass
};

/// Makes its object a simulated body: the solid colliders on the object and
/// on its children (those without a Rigidbody of their own) move together
/// under gravity, forces and collisions, and the physics step writes the
/// body's pose back into the object's Transform.
///
/// A kinematic body is not simulated: it follows its Transform, ignores
/// forces and pushes simulated bodies out of its way. Setting the Transform
/// of a simulated body teleports it, keeping its velocity.
///
/// The body's centre of mass is its object's origin.
class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    /// Kilograms, at least 0.0001.
    float mass() const { return mass_; }
    void SetMass(float kilograms);
    /// Linear drag per second: each step the velocity loses `drag × step` of itself.
    float drag() const { return drag_; }
    void SetDrag(float perSecond);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    /// Keeps the body upright: collisions and forces never turn it.
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool value);

    /// Units per second; zero for a kinematic body.
    Vector3 velocity() const;
    /// Ignored by a kinematic body.
    void SetVelocity(Vector3 value);
    /// Pushes the body through its centre of mass. Ignored by a kinematic
    /// body; forces given before a step act during that step only.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

protected:
    void EngineEnabled() override;
    void EngineDisabled() override;

private:
    friend class PhysicsWorld;

    void SettingsChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    Vector3 velocity_;  // kept while the body is not simulated, restored when it is
    detail::BodyRecord* record_ = nullptr;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace qm
