#pragma once

#include "platform/core/Component.h"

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

protected:
    void LateUpdate() override;
    void OnClone(const CloneMap& map) override;
};

}  // namespace qm
