#pragma once

// Private to the physics module: the state behind PhysicsWorld.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace qm {

class GameObject;

struct PhysicsWorld::Impl {
    PhysicsWorld* owner = nullptr;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    detail::PairingBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<std::unique_ptr<detail::ColliderProxy>> colliders;
    std::vector<std::unique_ptr<detail::BodyRecord>> bodies;
    // Which colliders ride on which simulated body is worked out again at the
    // next sync for the colliders that may have changed: one that joined or
    // turned trigger, those under a body that joined, left or changed, and
    // those under an object given a new parent. Only they are visited, and
    // only the bodies whose parts changed are rebuilt.
    std::vector<detail::ColliderProxy*> attachQueue;
    std::vector<detail::BodyRecord*> bodiesToSettle;
    // The trigger colliders, in no order: a step looks for contacts from them.
    std::vector<detail::ColliderProxy*> triggers;
    // Engine::SceneMoves() when the step last looked for objects moved to another scene.
    std::uint64_t seenSceneMoves = 0;

    struct ContactKey {
        std::uint64_t low;
        std::uint64_t high;
        auto operator<=>(const ContactKey&) const = default;
    };
    std::vector<ContactKey> contacts;  // pairs overlapping at the end of the last step, sorted
    bool warnedNoSystem = false;
    mutable std::vector<std::pair<std::uint64_t, Collider*>>
        scratch;  // query results by serial, before sorting

    // Placement of colliders and bodies from their Transforms.
    /// Rebuilds the shape if its settings or the object's scale changed; a
    /// part of a simulated body then rebuilds the body too, unless `rebuildBody` is false.
    void EnsureShape(detail::ColliderProxy& proxy, bool rebuildBody = true);
    void PlaceFromTransform(detail::ColliderProxy& proxy);
    void PlaceOnBody(detail::ColliderProxy& proxy, const btTransform& bodyPose);
    void Insert(detail::ColliderProxy& proxy);
    void Extract(detail::ColliderProxy& proxy);
    /// Works out the body of every queued collider, then rebuilds the bodies whose parts changed.
    void SettleAttachments();
    /// Which body `proxy` rides on now, and its group.
    void Attach(detail::ColliderProxy& proxy);
    void QueueAttachment(detail::ColliderProxy& proxy);
    /// Queues every collider of this world on `root` and below it.
    void QueueSubtree(const GameObject& root);
    void QueueBody(detail::BodyRecord& record);
    /// Marks `proxy` a trigger or not, keeping the list of triggers.
    void SetTrigger(detail::ColliderProxy& proxy, bool trigger);
    /// Forgets a collider or body that leaves the world.
    void Unqueue(detail::ColliderProxy& proxy);
    void Unqueue(detail::BodyRecord& record);
    /// A collider whose body left: on its own where its Transform says until
    /// the next refresh of the attachments settles where it belongs.
    void StandAlone(detail::ColliderProxy& proxy);
    void RebuildBody(detail::BodyRecord& record);
    void DestroyBody(detail::BodyRecord& record);
    /// Takes the record's Bullet body out of the world and frees it.
    void RemoveBody(detail::BodyRecord& record);
    void Sync();
    void ForgetContacts(std::uint64_t serial);
};

}  // namespace qm
