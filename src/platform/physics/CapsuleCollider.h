#pragma once

#include "platform/physics/Collider.h"

namespace qm {

/// A capsule along its object's local y axis, centred on `center`: a
/// cylinder of `radius` closed by two half spheres, `height` from end to end.
/// A height below twice the radius makes it a sphere.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height) : radius_(radius), height_(height) {}

    /// Units.
    float radius() const { return radius_; }
    void SetRadius(float value) {
        radius_ = value;
        ShapeChanged();
    }
    /// End to end, caps included, units.
    float height() const { return height_; }
    void SetHeight(float value) {
        height_ = value;
        ShapeChanged();
    }

    ColliderShape Shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

}  // namespace qm
