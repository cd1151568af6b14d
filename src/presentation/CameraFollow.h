#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace qm {

/// The battle camera's follow: it keeps the offset from the player's fighter
/// that the scene placed it at and trails the fighter, never turning. Each
/// frame, after every other step, it covers `smoothFactor` of the way to its
/// place along the spherical path between the two positions (taken as vectors
/// from the world origin), whatever the frame's length. Without a fighter, or
/// once the fighter is gone, the camera stays where it is; a fighter bound
/// only after the start fixes the offset when it is first seen.
class CameraFollow : public Component {
public:
    Ref<Transform> playerTransform;  ///< the followed fighter's body; scene data
    /// Share of the remaining way covered in one frame, 0..1 (1 sticks to the fighter).
    float smoothFactor = 0.5f;

    /// Camera position minus the fighter's, world units, as taken at the start.
    Vector3 offset() const { return cameraOffset; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnClone(const CloneMap& map) override { map.Remap(playerTransform); }

private:
    void TakeOffset(const Transform& player);

    Vector3 cameraOffset;
    bool offsetTaken_ = false;
};

}  // namespace qm
