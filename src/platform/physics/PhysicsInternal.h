#pragma once

// Private to the physics module: the Bullet-side records behind the
// components. Nothing outside platform/physics includes this header.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"

namespace qm {

class Rigidbody;

namespace detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Both sides rotate vectors as q v q⁻¹ with the same component layout, so
// handedness needs no conversion: the numbers mean the same rotation.
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vector3 position, Quaternion rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// Bullet collision groups. Only simulated bodies take part in Bullet's own
// pair finding; every other object is found through explicit queries.
enum Group : int {
    kGroupSolid = 1,    // a solid collider that is not part of a simulated body
    kGroupBody = 2,     // a simulated rigid body (its compound of solid parts)
    kGroupTrigger = 4,  // a trigger volume
    kGroupPart = 8,     // a collider riding on a simulated body: queries only
};

// btCollisionObject::getUserIndex() tells what the user pointer is.
enum ObjectKind : int {
    kKindCollider = 1,  // user pointer: ColliderProxy
    kKindBody = 2,      // user pointer: BodyRecord
};

struct BodyRecord;

/// A collider's presence in the world.
struct ColliderProxy {
    Collider* collider = nullptr;  // valid while registered: components leave the world in OnDisable
    std::uint64_t serial = 0;
    std::size_t index = 0;  // position in the world's list
    bool isController = false;
    bool trigger = false;
    bool inBullet = false;
    int group = 0;

    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    bool shapeDirty = true;
    Vector3 builtScale = Vector3::one();  // the lossy scale the shape was built for

    // World geometry as last placed, for the exact sphere tests.
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vector3 position;  // the shape's centre
    Quaternion rotation;
    Vector3 halfExtents;       // Box, scaled
    float radius = 0.0f;       // Sphere, Capsule, scaled
    float halfSegment = 0.0f;  // Capsule: half the distance between the cap centres, scaled
    Vector3 segmentFrom;       // Capsule: the cap centres, world space
    Vector3 segmentTo;
    int layer = 0;  // the object's layer as of the last placement
    bool placed = false;

    HandleId attached;           // the attached Rigidbody as of the last refresh
    BodyRecord* body = nullptr;  // the simulated body this collider is a part of
    btTransform localToBody = btTransform::getIdentity();
    bool queued = false;   // its body is to be worked out again at the next sync
    int triggerSlot = -1;  // its place in the world's list of triggers, while it is one
};

/// The Bullet group a collider belongs in.
inline int GroupOf(const ColliderProxy& proxy) {
    if (proxy.trigger) return kGroupTrigger;
    return proxy.body ? kGroupPart : kGroupSolid;
}

/// Bullet's broadphase, whose search for pairs runs only while something in
/// the world can pair. Every pair has a simulated body with solid parts in it
/// (the groups' masks say so), and a battle has none: its fighters are
/// kinematic and its projectiles carry only triggers, so the search walked
/// thousands of moving colliders against each other every step for nothing.
/// The trees' upkeep (re-balancing, moving still colliders to the fixed
/// tree) goes on either way; queries and triggers read the trees directly.
class PairingBroadphase : public btDbvtBroadphase {
public:
    int pairingBodies = 0;  // simulated bodies with solid parts in the world

    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        if (pairingBodies > 0) {
            btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
            return;
        }
        // Deferred collision is what the upkeep searches pairs for; without
        // it, the same call does only the upkeep.
        const bool deferred = m_deferedcollide;
        m_deferedcollide = false;
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
        m_deferedcollide = deferred;
    }
};

/// A Rigidbody's presence in the world.
struct BodyRecord {
    Rigidbody* rigidbody = nullptr;  // valid while registered
    std::size_t index = 0;
    std::unique_ptr<btRigidBody> body;  // only while simulated (not kinematic)
    bool pairing = false;               // counted in PairingBroadphase::pairingBodies
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // stands in when every part is a trigger
    std::vector<ColliderProxy*> parts;
    bool rebuild = true;
    bool settling = false;    // to be rebuilt (or, kinematic, dropped from Bullet) at the next sync
    Vector3 writtenPosition;  // the Transform as the last write-back left it
    Quaternion writtenRotation;
    Vector3 pendingForce;           // newtons, for the next step
    Vector3 pendingVelocityChange;  // units/s, before the next step
    Vector3 storedVelocity;         // while no Bullet body exists
};

}  // namespace detail
}  // namespace qm
