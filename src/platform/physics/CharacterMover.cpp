// The character mover's collide-and-slide (PhysicsWorld::MoveCharacter).
//
// A move is done in passes, each a chain of capsule sweeps through Bullet:
//   1. out of any penetration left by bodies that moved into the capsule;
//   2. up by the step offset, when standing and walking, so ledges below it
//      do not stop the walk;
//   3. the horizontal part, sliding along what it hits (a surface too steep
//      to walk on is treated as a vertical wall, so it can't be climbed);
//   4. the vertical part: up against ceilings, then down by the step lift
//      plus any downward motion, which lands on ground (the top of a ledge
//      counts, also where only the capsule's rounded bottom rests on its
//      edge) or, past a ledge, falls freely by exactly the asked distance;
//   5. out of penetration again.
// Sweeps stop `skinWidth` short of surfaces so the next move starts free,
// and a surface within the skin of where a move ends counts as touched.
//
// Getting out of a penetration never climbs: the level's fixed colliders
// push the capsule along their contact normal, but up only by what is left
// of the step offset in this move; a way out over the top of something
// taller (a low wall that another fighter pressed the capsule into) is
// refused, and the capsule leaves by the nearest side instead. Bodies that
// move (other fighters' movers, anything on a rigid body) push it only
// horizontally, and only as far as the fixed world lets it go: squeezed
// between a fighter and a wall it stays at the wall, overlapping the other.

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
// Overlaps shallower than this are left alone; pushes out go this much further. Units.
constexpr float kPenetrationSlop = 1e-4f;
// How far past a contact on a ledge's edge the ground under it is looked for,
// units: past the rounding of the shapes' collision margins (0.04).
constexpr float kEdgeProbe = 0.05f;
// A contact whose way out rises or falls more steeply than this (the height
// of its unit normal, 30°) does not tell a way out sideways.
constexpr float kSidewaysNormalY = 0.5f;

bool Blocks(const btCollisionObject* object, const ColliderProxy& self) {
    if (object->getUserIndex() != detail::kKindCollider) return false;
    const auto* other = static_cast<const ColliderProxy*>(object->getUserPointer());
    if (other == &self || other->trigger) return false;
    // The mover's own object and its children (a weapon, a shield) move with it.
    return !other->collider->transform().IsChildOf(self.collider->transform());
}

// Other fighters' movers and anything on a rigid body; the rest is the level.
bool Moves(const btCollisionObject* object) {
    const auto* other = static_cast<const ColliderProxy*>(object->getUserPointer());
    return other->isController || other->collider->attachedRigidbody() != nullptr;
}

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const ColliderProxy& self;
    btVector3 direction;
    bool fixedOnly;
    SweepCallback(const ColliderProxy& mover, const btVector3& from, const btVector3& to, bool onlyFixed)
        : ClosestConvexResultCallback(from, to),
          self(mover),
          direction((to - from).normalized()),
          fixedOnly(onlyFixed) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return Blocks(object, self) && !(fixedOnly && Moves(object));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                    result.m_hitNormalLocal;
        if (normal.dot(direction) > kGrazingDot) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    const ColliderProxy& self;
    RayCallback(const ColliderProxy& mover, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), self(mover) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
    }
};

/// The deepest overlap of one kind: how far in, and the way out.
struct Overlap {
    float depth = 0.0f;  // units, positive inside
    Vector3 out;         // unit
    const btCollisionObject* object = nullptr;

    void Offer(float distance, const btVector3& normal, const btCollisionObject* by) {
        if (-distance <= depth) return;
        depth = -distance;
        out = FromBt(normal).Normalized();
        object = by;
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const ColliderProxy* self;  // null: every object counts (a test against one object)
    const btCollisionObject* probe;
    Overlap fixed;
    Overlap moving;
    bool sidewaysOnly = false;  // only contacts whose way out is (near) horizontal
    PenetrationCallback(const ColliderProxy* mover, const btCollisionObject* probeObject)
        : self(mover), probe(probeObject) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !self || Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), *self);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int) override {
        // The normal on B points from B toward A.
        const bool probeFirst = first->getCollisionObject() == probe;
        const btVector3 out = probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        const btCollisionObject* other = (probeFirst ? second : first)->getCollisionObject();
        if (sidewaysOnly && std::fabs(out.y()) > kSidewaysNormalY) return 0.0f;
        (self && Moves(other) ? moving : fixed).Offer(point.getDistance(), out, other);
        return 0.0f;
    }
};

struct Hit {
    bool hit = false;
    float fraction = 1.0f;
    Vector3 normal;
    Vector3 point;
};

class Mover {
public:
    /// The passes of a move: `Across` treats unwalkable surfaces as vertical
    /// walls; `Down` ends on the first ground it meets instead of sliding
    /// along it.
    enum class Pass { Across, Up, Down };

    /// `highestLedge`: the height of the highest edge the capsule may stand
    /// on, a step above its feet as the move starts, units.
    Mover(btCollisionWorld& world, const ColliderProxy& self, float skin, float walkableCos,
          float highestLedge)
        : world_(world),
          self_(self),
          shape_(static_cast<const btConvexShape*>(self.shape.get())),
          skin_(skin),
          walkableCos_(walkableCos),
          radius_(self.radius),
          highestLedge_(highestLedge) {}

    bool Walkable(Vector3 normal) const { return normal.y >= walkableCos_; }

    Hit Sweep(Vector3 from, Vector3 to, bool fixedOnly = false) const {
        Hit result;
        if ((to - from).SqrMagnitude() < kMinMotion * kMinMotion) return result;
        btTransform start(btQuaternion::getIdentity(), ToBt(from));
        btTransform end(btQuaternion::getIdentity(), ToBt(to));
        SweepCallback callback(self_, start.getOrigin(), end.getOrigin(), fixedOnly);
        world_.convexSweepTest(shape_, start, end, callback, 0.0f);
        if (!callback.hasHit()) return result;
        result.hit = true;
        result.fraction = callback.m_closestHitFraction;
        result.normal = FromBt(callback.m_hitNormalWorld).Normalized();
        result.point = FromBt(callback.m_hitPointWorld);
        return result;
    }

    /// Moves along `motion`, sliding along what it hits. Returns CharacterController flags.
    std::uint8_t Slide(Vector3& position, Vector3 motion, Pass pass) {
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
            const bool ground = Walkable(normal) || (pass == Pass::Down && OnLedge(position, hit));
            if (ground) {
                flags |= CharacterController::Below;
                groundHit_ = true;
                if (pass == Pass::Down) break;
            } else if (normal.y < -0.5f) {
                flags |= CharacterController::Above;
            } else {
                flags |= CharacterController::Sides;
            }
            if (pass == Pass::Across && !Walkable(normal)) {
                normal = Flat(normal).Normalized();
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

    /// Moves out of what the capsule overlaps (see the file's head). `riseLeft`
    /// is how much higher the pushes out may still take it, units; it is
    /// lowered by what they use.
    void Depenetrate(Vector3& position, float& riseLeft) const {
        btCollisionObject probe;
        probe.setCollisionShape(const_cast<btConvexShape*>(shape_));
        for (int i = 0; i < kMaxDepenetrations; ++i) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
            PenetrationCallback callback(&self_, &probe);
            world_.contactTest(&probe, callback);
            Vector3 push;
            if (callback.fixed.depth > kPenetrationSlop) {
                push = OutOfFixed(position, callback.fixed, riseLeft);
            } else if (callback.moving.depth > kPenetrationSlop) {
                push = AwayFromMoving(position, callback.moving);
            } else {
                return;
            }
            if (push.SqrMagnitude() < kMinMotion * kMinMotion) return;
            position += push;
            riseLeft -= std::max(push.y, 0.0f);
        }
    }

    bool groundHit() const { return groundHit_; }

private:
    /// Whether a hit of the capsule's rounded bottom on the edge of a ledge
    /// within a step is ground: the contact's normal leans with the curve of
    /// the capsule, and the surface just past it, away from the capsule's
    /// axis, tells. A higher edge is a wall: resting on it and stepping again
    /// from there would climb anything in two moves.
    bool OnLedge(Vector3 position, const Hit& hit) const {
        if (hit.normal.y <= 0.0f || hit.point.y > highestLedge_ || hit.point.y > position.y) return false;
        Vector3 outward = Flat(hit.point - position).Normalized();
        Vector3 at = hit.point + outward * kEdgeProbe;
        btVector3 from = ToBt(at + Vector3::up() * kEdgeProbe);
        btVector3 to = ToBt(at - Vector3::up() * kEdgeProbe);
        RayCallback ray(self_, from, to);
        world_.rayTest(from, to, ray);
        return ray.hasHit() && Walkable(FromBt(ray.m_hitNormalWorld).Normalized());
    }

    /// The push out of a collider of the level, which climbs no more than `riseLeft`.
    Vector3 OutOfFixed(Vector3 position, const Overlap& overlap, float riseLeft) const {
        Vector3 push = overlap.out * (overlap.depth + kPenetrationSlop);
        if (push.y <= riseLeft) return push;
        // Over the top would be a climb. A capsule is never pushed further
        // into something than its own width: deeper, it was put there (a
        // spawn below the ground), and the top is the way out.
        Vector3 sideways = Sideways(position, *overlap.object);
        if (sideways.SqrMagnitude() == 0.0f || sideways.Magnitude() > 2.0f * radius_ + skin_) return push;
        return sideways;
    }

    /// The shortest horizontal way out of `object`: found with an upright
    /// column of the capsule's radius, so tall over the object that any way
    /// out over its top or under its bottom is the longer one.
    Vector3 Sideways(Vector3 position, const btCollisionObject& object) const {
        btVector3 low;
        btVector3 high;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
        const btVector3 size = high - low;
        const float reach = std::max(size.x(), size.z()) + radius_ + 1.0f;
        btCylinderShape column(btVector3(radius_, size.y() * 0.5f + reach, radius_));
        btCollisionObject probe;
        probe.setCollisionShape(&column);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                            btVector3(position.x, (low.y() + high.y()) * 0.5f, position.z)));
        PenetrationCallback callback(nullptr, &probe);
        callback.sidewaysOnly = true;
        world_.contactPairTest(&probe, const_cast<btCollisionObject*>(&object), callback);
        if (callback.fixed.depth <= 0.0f) return Vector3::zero();
        Vector3 out = Flat(callback.fixed.out).Normalized();
        return out * (callback.fixed.depth + kPenetrationSlop);
    }

    /// A body that moved into the capsule pushes it aside along the floor,
    /// and no further than the fixed world lets it go.
    Vector3 AwayFromMoving(Vector3 position, const Overlap& overlap) const {
        Vector3 away = Flat(overlap.out);
        if (away.SqrMagnitude() < 1e-2f) {
            // Met cap to cap: aside from the other's centre, if it has one apart from ours.
            away = Flat(position - FromBt(overlap.object->getWorldTransform().getOrigin()));
            if (away.SqrMagnitude() < 1e-6f) return Vector3::zero();
        }
        away = away.Normalized();
        const float distance = overlap.depth + kPenetrationSlop;
        const float reach = distance + skin_;
        Hit hit = Sweep(position, position + away * reach, true);
        const float travel = hit.hit ? std::clamp(hit.fraction * reach - skin_, 0.0f, distance) : distance;
        return away * travel;
    }

    btCollisionWorld& world_;
    const ColliderProxy& self_;
    const btConvexShape* shape_;
    float skin_;
    float walkableCos_;
    float radius_;
    float highestLedge_;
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
    Vector3 start = transform.TransformPoint(controller.center());
    float feet = start.y - proxy->halfSegment - proxy->radius;
    Mover mover(impl_->world, *proxy, controller.skinWidth(), walkableCos, feet + controller.stepOffset());

    Vector3 position = start;
    std::uint8_t flags = 0;
    // Shared by both passes out of penetration: together they lift no more than a step.
    float riseLeft = controller.stepOffset();
    mover.Depenetrate(position, riseLeft);

    Vector3 horizontal{displacement.x, 0.0f, displacement.z};
    float lift = 0.0f;
    if (controller.isGrounded() && horizontal.SqrMagnitude() > kMinMotion * kMinMotion &&
        controller.stepOffset() > 0.0f) {
        lift = mover.Lift(position, controller.stepOffset());
    }
    flags |= mover.Slide(position, horizontal, Mover::Pass::Across);

    float down = lift;
    if (displacement.y > 0.0f) {
        flags |= mover.Slide(position, {0.0f, displacement.y, 0.0f}, Mover::Pass::Up);
    } else {
        down -= displacement.y;
    }
    if (down > kMinMotion) flags |= mover.Slide(position, {0.0f, -down, 0.0f}, Mover::Pass::Down);
    mover.Depenetrate(position, riseLeft);

    grounded = mover.groundHit();
    transform.SetPosition(transform.position() + (position - start));
    impl_->PlaceFromTransform(*proxy);
    return flags;
}

}  // namespace qm
