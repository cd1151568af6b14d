#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace qm {

/// What the interface needs of a camera to hit-test a canvas placed in the
/// 3D world: the ray through a screen pixel. The interface does not depend on
/// the renderer, so the renderer's camera (or an adapter component beside it)
/// implements this, and a world-space canvas names it as its camera.
class EventCamera {
public:
    virtual ~EventCamera() = default;
    /// The ray from the camera through `screen` (pixels, origin bottom-left):
    /// false when the camera cannot say (no view).
    virtual bool ScreenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const = 0;
};

}  // namespace qm
