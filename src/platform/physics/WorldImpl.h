#pragma once

// Private to the physics module: the state behind PhysicsWorld.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

namespace qm {

struct PhysicsWorld::Impl {
    PhysicsWorld* owner = nullptr;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<std::unique_ptr<detail::ColliderProxy>> colliders;
    std::vector<std::unique_ptr<detail::BodyRecord>> bodies;
    // Which colliders ride on which simulated body must be worked out again
    // (a collider or body joined or left, a body turned kinematic).
    bool attachmentsDirty = false;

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
    void RefreshAttachments();
    /// A collider whose body left: on its own where its Transform says until
    /// the next refresh of the attachments settles where it belongs.
    void StandAlone(detail::ColliderProxy& proxy);
    void RebuildBody(detail::BodyRecord& record);
    void DestroyBody(detail::BodyRecord& record);
    void Sync();
    void ForgetContacts(std::uint64_t serial);
};

}  // namespace qm
