/*
 * Decides whether placed colliders touch, using the world geometry stored in each ColliderProxy.
 * Spheres and capsule pairs are settled by comparing a squared distance with a squared reach,
 * which needs no square root, while box against box or capsule goes to Bullet. Capsule tests read
 * stored segment ends, so PlaceSegment has to run after a pose or size change and before any test.
 */
#include "platform/physics/OverlapTests.h"

#include <algorithm>

namespace qm::detail {
namespace {

// Projects p onto the segment and clamps to its ends. With a = (0,0,0), b = (0,2,0) and p =
// (1,3,0), t is 6/4, clamped to 1, and the result is 2. A zero-length segment keeps t at 0, which
// avoids dividing by zero and measures to a.
float SqrDistancePointSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float lengthSq = ab.SqrMagnitude();
    float t = lengthSq > 0.0f ? std::clamp(Vector3::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f) : 0.0f;
    return (a + ab * t - p).SqrMagnitude();
}

// Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
float SqrDistanceSegments(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    // Squared lengths at or below this count as a point, so neither a nor e is divided by when it
    // is close to zero.
    constexpr float kTiny = 1e-12f;
    Vector3 d1 = q1 - p1;
    Vector3 d2 = q2 - p2;
    Vector3 r = p1 - p2;
    float a = d1.SqrMagnitude();
    float e = d2.SqrMagnitude();
    float f = Vector3::Dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kTiny && e <= kTiny) return r.SqrMagnitude();
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have a denom near zero and many equally close pairs, so s starts
            // at 0 and t follows from it.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is clamped to an end of the second segment, the earlier s no longer belongs
            // to it and is solved again for that end.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).SqrMagnitude();
}

struct TouchCallback : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet can also report points where the shapes are still slightly apart; those have a
        // positive distance and don't count.
        if (point.getDistance() <= 0.0f) touching = true;
        return 0.0f;
    }
};

}  // namespace

void CapsuleSegment(const ColliderProxy& proxy, Vector3& from, Vector3& to) {
    from = proxy.segmentFrom;
    to = proxy.segmentTo;
}

void PlaceSegment(ColliderProxy& proxy) {
    Vector3 axis = proxy.rotation * Vector3::up() * proxy.halfSegment;
    proxy.segmentFrom = proxy.position - axis;
    proxy.segmentTo = proxy.position + axis;
}

bool SphereTouches(const ColliderProxy& proxy, Vector3 center, float radius) {
    switch (proxy.kind) {
        case ColliderShape::Kind::Sphere: {
            float reach = proxy.radius + radius;
            return (proxy.position - center).SqrMagnitude() <= reach * reach;
        }
        case ColliderShape::Kind::Capsule: {
            float reach = proxy.radius + radius;
            return SqrDistancePointSegment(center, proxy.segmentFrom, proxy.segmentTo) <= reach * reach;
        }
        case ColliderShape::Kind::Box: {
            // In the box's own frame the nearest point is a plain clamp per axis. With half
            // extents of 1 and local (3,0,0), nearest is (1,0,0), so a radius of 2 just touches. A
            // centre inside the box gives distance 0.
            Vector3 local = Quaternion::Inverse(proxy.rotation) * (center - proxy.position);
            Vector3 h = proxy.halfExtents;
            Vector3 nearest{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y),
                            std::clamp(local.z, -h.z, h.z)};
            return (local - nearest).SqrMagnitude() <= radius * radius;
        }
    }
    return false;
}

bool ProxiesTouch(const ColliderProxy& a, const ColliderProxy& b, btCollisionWorld& world) {
    using Kind = ColliderShape::Kind;
    // These two lines take every pair with a sphere, leaving only capsules and boxes below.
    if (a.kind == Kind::Sphere) return SphereTouches(b, a.position, a.radius);
    if (b.kind == Kind::Sphere) return SphereTouches(a, b.position, b.radius);
    if (a.kind == Kind::Capsule && b.kind == Kind::Capsule) {
        Vector3 a0, a1, b0, b1;
        CapsuleSegment(a, a0, a1);
        CapsuleSegment(b, b0, b1);
        float reach = a.radius + b.radius;
        return SqrDistanceSegments(a0, a1, b0, b1) <= reach * reach;
    }
    if (a.kind == Kind::Capsule) {
        // A box far from the capsule's segment can't touch it: skip the convex test.
        Vector3 a0, a1;
        CapsuleSegment(a, a0, a1);
        // The half extents' length reaches the box's corners, so the rejection holds for any
        // rotation: (1,2,2) gives 3, plus the capsule's radius.
        float reach = a.radius + b.halfExtents.Magnitude();
        if (SqrDistancePointSegment(b.position, a0, a1) > reach * reach) return false;
    }
    TouchCallback callback;
    world.contactPairTest(const_cast<btCollisionObject*>(&a.object),
                          const_cast<btCollisionObject*>(&b.object), callback);
    return callback.touching;
}

}  // namespace qm::detail
