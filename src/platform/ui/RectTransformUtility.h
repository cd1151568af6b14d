#pragma once

#include "platform/math/Vector2.h"

namespace qm {

class Canvas;
class EventCamera;
class RectTransform;

/// Conversions between screen pixels and interface rectangles.
struct RectTransformUtility {
    /// `screenPoint` (pixels, origin bottom-left) as a point in `rect`'s local
    /// space: relative to its pivot, in its own units (so with the pivot at
    /// the centre, the rectangle spans ±width/2, ±height/2). The point is
    /// given even when it lies outside the rectangle. Returns whether the
    /// screen point meets the rectangle's plane: always for an overlay canvas
    /// (pass nullptr as the camera); for a world-space canvas only when the
    /// camera's ray (the canvas's own camera if `camera` is nullptr) meets
    /// the panel's plane in front of it. False too when the rectangle is not
    /// on a canvas or is scaled to nothing.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const EventCamera* camera, Vector2& localPoint);
    /// Whether `screenPoint` falls within `rect` (edges included).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const EventCamera* camera = nullptr);
    /// `screenPoint` in the space of the root canvas `canvas` (origin at its
    /// pivot, canvas units); false when it does not meet the canvas's plane.
    static bool ScreenPointToCanvasPoint(const Canvas& canvas, Vector2 screenPoint, const EventCamera* camera,
                                         Vector2& canvasPoint);
};

}  // namespace qm
