#pragma once

#include "platform/physics/Collider.h"

namespace qm {

/// A box centred on `center`, aligned with its object's axes.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vector3 size) : size_(size) {}

    /// Full size on each local axis, units (negative values are taken as positive).
    Vector3 size() const { return size_; }
    void SetSize(Vector3 value) {
        size_ = value;
        ShapeChanged();
    }

    ColliderShape Shape() const override;

private:
    Vector3 size_ = Vector3::one();
};

}  // namespace qm
