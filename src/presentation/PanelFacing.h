#pragma once

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"

namespace qm {

/// Holds an overhead panel at the battle camera's tilt while the fighter it
/// rides on turns beneath it. It sits on the panel itself, so the frame's
/// turn reads the panel and its parent straight from the hierarchy instead of
/// resolving handles a thousand times a frame.
class PanelFacing : public Component {
public:
    /// Degrees the panel is tilted toward the camera, about the world's x axis.
    static constexpr float kPitch = 60.0f;

    Ref<Transform> body;  ///< the fighter's body, whose rotation is read each frame

    /// The body will not turn again (a fallen bot): at its next frame the
    /// panel settles where the per-frame rule would bring it and stops
    /// looking, leaving the frame's walk for good.
    void HoldStill();

protected:
    void LateUpdate() override;
    void OnClone(const CloneMap& map) override;

private:
    // One turn of the rule; returns the panel's local rotation it wrote.
    Quaternion Face();

    bool holdingStill_ = false;
};

}  // namespace qm
