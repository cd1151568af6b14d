#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"

namespace qm {

class Scene;
class Collider;
class Rigidbody;
class CharacterController;

/// Whether a query reports trigger volumes.
enum class QueryTriggers {
    Ignore,   ///< solid colliders only (the default: a fighter's weapon volume is not a second body)
    Collide,  ///< trigger volumes too
};

/// One scene's physics: its colliders and bodies in a Bullet world, stepped
/// by PhysicsSystem in fixed steps. Obtained as `scene.Service<PhysicsWorld>()`;
/// components join and leave it themselves as they are enabled and disabled.
///
/// A step, in order: colliders moved through their Transform since the last
/// step are brought in line; simulated bodies are integrated and collide;
/// their poses are written back to their Transforms; then trigger contacts
/// begun during the step are reported (OnTriggerEnter, see Step).
class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene& scene() const { return scene_; }

    /// Advances the world by `seconds`. Trigger contacts: a pair of enabled
    /// colliders of which at least one is a trigger, on different objects and
    /// not parts of the same rigid body, that overlaps now and did not at the
    /// end of the previous step (or since either collider last joined the
    /// world) has begun a contact. Each contact begun calls OnTriggerEnter on
    /// every component of the trigger's object with the other collider, then
    /// on every component of the other object with the trigger (for two
    /// triggers, the older collider's object first). Contacts are reported in
    /// the order of the colliders' join serials, so a scene replays the same
    /// way. A callback may destroy or disable anything, either collider
    /// included: the notifications still due to a destroyed or disabled
    /// collider's pair are skipped.
    void Step(float seconds);

    /// Brings every collider and kinematic body in line with its Transform
    /// (and its object's layer) now, as a step does first. Queries otherwise
    /// see the poses and layers of the last step.
    void SyncTransforms();

    /// Appends to `results` every enabled collider on a layer in `layerMask`
    /// that the sphere touches (surface contact counts), oldest collider first
    /// (the order in which the colliders first joined this world), so the same
    /// scene gives the same order on every run. Returns how many were appended.
    int OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask, QueryTriggers triggers,
                      std::vector<Collider*>& results) const;

    /// Whether OverlapSphere with these arguments would list `collider`: it is
    /// in this world, on a layer in `layerMask`, a trigger only when asked for
    /// and its shape (as of the last step) touches the sphere.
    bool SphereTouches(const Collider& collider, Vector3 center, float radius, std::uint32_t layerMask,
                       QueryTriggers triggers) const;

    /// Counts, over every world of the process, each time colliders were
    /// brought in line with their Transforms (a step or SyncTransforms): a
    /// caller keeping positions of its own knows when poses may have jumped.
    static std::uint64_t syncCount();

    /// Units/s²; (0, −9.81, 0) by default.
    Vector3 gravity() const;
    void SetGravity(Vector3 value);

    // ---- used by the physics components ----
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void ShapeChanged(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void BodySettingsChanged(Rigidbody& body);
    Vector3 BodyVelocity(const Rigidbody& body) const;
    void SetBodyVelocity(Rigidbody& body, Vector3 velocity);
    void AddBodyForce(Rigidbody& body, Vector3 force, bool impulse);
    /// The character mover's collide-and-slide; returns the flags of CharacterController.
    std::uint8_t MoveCharacter(CharacterController& controller, Vector3 displacement, bool& grounded);

    struct Impl;

private:
    /// Hands colliders and bodies whose objects moved to another scene to its world.
    void HandOverMoved();

    Scene& scene_;
    std::unique_ptr<Impl> impl_;
    int parentListener_ = 0;
};

}  // namespace qm
