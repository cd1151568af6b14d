#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RaycastResult.h"

namespace qm {

class EventCamera;

/// One pointer (the mouse or a finger) as the event system tracks it; each
/// handler receives it. Objects are weak: any of them may have been
/// destroyed by an earlier handler and then read as empty.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       ///< screen pixels, origin bottom-left
    Vector2 delta;          ///< pixels moved since the previous event of this pointer
    Vector2 pressPosition;  ///< where the current press began
    Vector2 scrollDelta;    ///< for scroll events

    Ref<GameObject> pointerEnter;     ///< the object under the pointer
    Ref<GameObject> pointerPress;     ///< the object that received the press (and may get the click)
    Ref<GameObject> rawPointerPress;  ///< the object hit when the press began
    Ref<GameObject> pointerDrag;      ///< the object receiving the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool pressed = false;  ///< between down and up
    bool dragging = false;
    bool eligibleForClick = false;  ///< cleared when a drag takes the press over
    /// Whether a drag begins only after the pointer moved the threshold;
    /// an IInitializePotentialDragHandler may clear it.
    bool useDragThreshold = true;

    /// The camera of the world-space canvas pressed (or under the pointer);
    /// nullptr for overlay canvases, which is what screen-to-local
    /// conversions take for them.
    const EventCamera* pressEventCamera() const;
    const EventCamera* enterEventCamera() const;
};

}  // namespace qm
