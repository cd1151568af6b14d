// The character mover's collide-and-slide (PhysicsWorld::MoveCharacter).
//
// A move is done in passes, each a chain of capsule sweeps through Bullet:
//   1. out of any penetration left by bodies that moved into the capsule;
//   2. up by the step offset, when standing and walking, so ledges below it
//      do not stop the walk;
//   3. the horizontal part, sliding along what it hits (a surface too steep
//      to walk on is treated as a vertical wall, so it can't be climbed);
//   4. the vertical part: up against ceilings, then down by the step lift
//      plus any downward motion, which lands on ground or, past a ledge,
//      falls freely by exactly the asked distance;
//   5. out of penetration again.
// Sweeps stop `skinWidth` short of surfaces so the next move starts free,
// and a surface within the skin of where a move ends counts as touched.

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/WorldImpl.h"

namespace qm {

using detail::ColliderProxy;
using detail::FromBt;
using detail::ToBt;

namespace {

constexpr int kMaxSlides = 4;
constexpr int kMaxDepenetrations = 4;
constexpr float kMinMotion = 1e-6f;  // units
// A surface the motion runs (almost) parallel to does not stop it.
constexpr float kGrazingDot = -1e-2f;

bool Blocks(const btCollisionObject* object, const ColliderProxy& self) {
    if (object->getUserIndex() != detail::kKindCollider) return false;
    const auto* other = static_cast<const ColliderProxy*>(object->getUserPointer());
    if (other == &self || other->trigger) return false;
    // The mover's own object and its children (a weapon, a shield) move with it.
    return !other->collider->transform().IsChildOf(self.collider->transform());
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const ColliderProxy& self;
    btVector3 direction;
    SweepCallback(const ColliderProxy& mover, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(mover), direction((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        if (normal.dot(direction) > kGrazingDot) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const ColliderProxy& self;
    const btCollisionObject* probe;
    float deepest = 0.0f;  // most negative distance, units
    btVector3 push{0, 0, 0};
    PenetrationCallback(const ColliderProxy& mover, const btCollisionObject* probeObject)
        : self(mover), probe(probeObject) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float distance = point.getDistance();
        if (distance < deepest) {
            deepest = distance;
            // The normal on B points from B toward A.
            push = first->getCollisionObject() == probe ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        }
        return 0.0f;
    }
};

struct Hit {
    bool hit = false;
    float fraction = 1.0f;
    Vector3 normal;
};

class Mover {
public:
    Mover(btCollisionWorld& world, const ColliderProxy& self, float skin, float walkableCos)
        : world_(world),
          self_(self),
          shape_(static_cast<const btConvexShape*>(self.shape.get())),
          skin_(skin),
          walkableCos_(walkableCos) {}

    bool Walkable(Vector3 normal) const { return normal.y >= walkableCos_; }

    Hit Sweep(Vector3 from, Vector3 to) const {
        Hit result;
        if ((to - from).SqrMagnitude() < kMinMotion * kMinMotion) return result;
        btTransform start(btQuaternion::getIdentity(), ToBt(from));
        btTransform end(btQuaternion::getIdentity(), ToBt(to));
        SweepCallback callback(self_, start.getOrigin(), end.getOrigin());
        world_.convexSweepTest(shape_, start, end, callback, 0.0f);
        if (!callback.hasHit()) return result;
        result.hit = true;
        result.fraction = callback.m_closestHitFraction;
        result.normal = FromBt(callback.m_hitNormalWorld).Normalized();
        return result;
    }

    /// Moves along `motion`, sliding along what it hits. `horizontal` treats
    /// unwalkable surfaces as vertical walls. Returns CharacterController flags.
    std::uint8_t Slide(Vector3& position, Vector3 motion, bool horizontal) {
        std::uint8_t flags = 0;
        Vector3 remaining = motion;
        for (int i = 0; i < kMaxSlides; ++i) {
            float length = remaining.Magnitude();
            if (length < kMinMotion) break;
            Vector3 direction = remaining / length;
            // Swept a skin further than asked, so a surface the move would end
            // closer to than the skin still counts as touched (the ground under
            // a standing mover is found even when the motion doesn't reach it).
            float reach = length + skin_;
            Hit hit = Sweep(position, position + direction * reach);
            if (!hit.hit) {
                position += remaining;
                break;
            }
            float travel = std::clamp(hit.fraction * reach - skin_, 0.0f, length);
            position += direction * travel;
            Vector3 normal = hit.normal;
            if (Walkable(normal)) {
                flags |= CharacterController::Below;
                groundHit_ = true;
            } else if (normal.y < -0.5f) {
                flags |= CharacterController::Above;
            } else {
                flags |= CharacterController::Sides;
            }
            if (horizontal && !Walkable(normal)) {
                normal.y = 0.0f;
                normal = normal.Normalized();
                if (normal.SqrMagnitude() == 0.0f) break;
            }
            Vector3 rest = remaining - direction * travel;
            rest -= normal * Vector3::Dot(rest, normal);
            if (Vector3::Dot(rest, motion) <= 0.0f) break;  // pushed back into a corner
            remaining = rest;
        }
        return flags;
    }

    /// Moves up to `height` upward, less if a ceiling is in the way; returns the rise.
    float Lift(Vector3& position, float height) const {
        float reach = height + skin_;
        Hit hit = Sweep(position, position + Vector3::up() * reach);
        float rise = hit.hit ? std::clamp(hit.fraction * reach - skin_, 0.0f, height) : height;
        position.y += rise;
        return rise;
    }

    void Depenetrate(Vector3& position) const {
        btCollisionObject probe;
        probe.setCollisionShape(const_cast<btConvexShape*>(shape_));
        for (int i = 0; i < kMaxDepenetrations; ++i) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
            PenetrationCallback callback(self_, &probe);
            world_.contactTest(&probe, callback);
            if (callback.deepest > -1e-4f) return;
            position += FromBt(callback.push).Normalized() * (-callback.deepest + 1e-4f);
        }
    }

    bool groundHit() const { return groundHit_; }

private:
    btCollisionWorld& world_;
    const ColliderProxy& self_;
    const btConvexShape* shape_;
    float skin_;
    float walkableCos_;
    bool groundHit_ = false;
};

}  // namespace

std::uint8_t PhysicsWorld::MoveCharacter(CharacterController& controller, Vector3 displacement,
                                         bool& grounded) {
    grounded = false;
    Transform& transform = controller.transform();
    ColliderProxy* proxy = controller.proxy_;
    if (!proxy) {
        transform.SetPosition(transform.position() + displacement);
        return 0;
    }
    impl_->EnsureShape(*proxy);
    float walkableCos = std::cos(controller.slopeLimit() * Mathf::Deg2Rad) - 1e-4f;
    Mover mover(impl_->world, *proxy, controller.skinWidth(), walkableCos);

    Vector3 start = transform.TransformPoint(controller.center());
    Vector3 position = start;
    std::uint8_t flags = 0;
    mover.Depenetrate(position);

    Vector3 horizontal{displacement.x, 0.0f, displacement.z};
    float lift = 0.0f;
    if (controller.isGrounded() && horizontal.SqrMagnitude() > kMinMotion * kMinMotion &&
        controller.stepOffset() > 0.0f) {
        lift = mover.Lift(position, controller.stepOffset());
    }
    flags |= mover.Slide(position, horizontal, true);

    float down = lift;
    if (displacement.y > 0.0f) {
        flags |= mover.Slide(position, {0.0f, displacement.y, 0.0f}, false);
    } else {
        down -= displacement.y;
    }
    if (down > kMinMotion) flags |= mover.Slide(position, {0.0f, -down, 0.0f}, false);
    mover.Depenetrate(position);

    grounded = mover.groundHit();
    transform.SetPosition(transform.position() + (position - start));
    impl_->PlaceFromTransform(*proxy);
    return flags;
}

}  // namespace qm
