/*
 * Describes box, sphere and capsule colliders as plain ColliderShape values, built afresh from the
 * current settings on each call. Negative sizes count as positive, and the object's scale is not
 * applied here.
 */
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

namespace qm {

ColliderShape BoxCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    // Half extents run from the centre to a face: a size of (2, -4, 1) gives (1, 2, 0.5).
    shape.halfExtents = {std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f, std::fabs(size_.z) * 0.5f};
    return shape;
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.radius = std::fabs(radius_);
    return shape;
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.radius = std::fabs(radius_);
    shape.height = std::fabs(height_);
    return shape;
}

}  // namespace qm
