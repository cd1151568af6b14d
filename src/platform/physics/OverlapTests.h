#pragma once

// Private to the physics module: exact overlap tests between the collider
// shapes, for sphere queries and trigger contacts.

#include "platform/physics/PhysicsInternal.h"

namespace qm::detail {

/// Whether the sphere touches the collider as last placed (touching counts).
bool SphereTouches(const ColliderProxy& proxy, Vector3 center, float radius);

/// Whether two placed colliders overlap or touch. Pairs with a sphere and
/// capsule pairs are exact; the others go through Bullet's convex tests.
bool ProxiesTouch(const ColliderProxy& a, const ColliderProxy& b, btCollisionWorld& world);

/// The ends of a capsule's inner segment, as PlaceSegment left them.
void CapsuleSegment(const ColliderProxy& proxy, Vector3& from, Vector3& to);
/// Works out the capsule's segment from its pose (after every placement).
void PlaceSegment(ColliderProxy& proxy);

}  // namespace qm::detail
