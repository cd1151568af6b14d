#pragma once

#include "platform/physics/Collider.h"

namespace qm {

/// A sphere centred on `center`. Under a non-uniform scale it takes the
/// largest axis, so it never shrinks below what the object shows.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius) : radius_(radius) {}

    /// Units.
    float radius() const { return radius_; }
    void SetRadius(float value) {
        radius_ = value;
        ShapeChanged();
    }

    ColliderShape Shape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace qm
