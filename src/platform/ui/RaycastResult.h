#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace qm {

class Canvas;
class Graphic;

/// One interface graphic under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;  ///< the object of the graphic hit
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;          ///< its root canvas
    Ref<Component> eventCamera;  ///< the world-space canvas's camera; empty for overlays
    int sortingOrder = 0;        ///< the graphic's effective canvas sorting order
    int depth = 0;               ///< drawing position within its root canvas (higher is on top)
    Vector2 screenPosition;      ///< the point tested, pixels
    Vector3 worldPosition;       ///< where it met a world-space canvas (the screen point, z 0, for overlays)

    bool isValid() const { return static_cast<bool>(gameObject); }
};

}  // namespace qm
