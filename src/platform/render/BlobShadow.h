#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace qm {

/// A soft dark disc on the ground under its object, where the sun would cast
/// the body's shadow: cheap contact shadows for fighters and props. It fades
/// as the object rises above the ground.
class BlobShadow : public Component {
public:
    BlobShadow() = default;
    explicit BlobShadow(float radius, float opacity = 0.55f) : radius_(radius), opacity_(opacity) {}
    BlobShadow(const BlobShadow& other);
    ~BlobShadow() override;

    /// Radius of the disc, world units.
    float radius() const { return radius_; }
    void SetRadius(float value) { radius_ = value < 0.0f ? 0.0f : value; }
    /// Darkness at the centre, 0 (none) to 1 (black).
    float opacity() const { return opacity_; }
    void SetOpacity(float value) { opacity_ = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
    /// Height of the ground the disc lies on (the arena floor is at 0).
    float groundHeight() const { return groundHeight_; }
    void SetGroundHeight(float value) { groundHeight_ = value; }

    static const std::vector<BlobShadow*>& allEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float radius_ = 0.5f;
    float opacity_ = 0.55f;
    float groundHeight_ = 0.0f;
};

}  // namespace qm
