/*
 * Turns screen points into canvas points and then into an element's local points, undoing the
 * mapping that RectTransform::placement() builds. Overlay canvases convert directly, while other
 * canvases are hit by a ray from the camera. Each step returns false when no point exists, and its
 * output is then not to be read.
 */
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/RectTransform.h"

namespace qm {

bool RectTransformUtility::ScreenPointToCanvasPoint(const Canvas& canvas, Vector2 screenPoint,
                                                    const EventCamera* camera, Vector2& canvasPoint) {
    if (canvas.renderMode() == Canvas::RenderMode::ScreenSpaceOverlay) {
        canvasPoint = canvas.ScreenToCanvas(screenPoint);
        return true;
    }
    // A camera passed in wins over the canvas's own.
    if (!camera) camera = canvas.eventCamera();
    Vector3 origin;
    Vector3 direction;
    if (!camera || !camera->ScreenPointToRay(screenPoint, origin, direction)) return false;
    const Transform& panel = canvas.transform();
    Vector3 normal = panel.forward();
    float facing = Vector3::Dot(direction, normal);
    if (std::fabs(facing) < 1e-6f) return false;  // the ray runs along the panel
    // Ray and plane intersection: if the panel lies 10 away along its normal and facing is 0.5,
    // the ray travels 20.
    float distance = Vector3::Dot(panel.position() - origin, normal) / facing;
    if (distance < 0.0f) return false;  // the panel is behind the camera
    Vector3 local = panel.InverseTransformPoint(origin + direction * distance);
    canvasPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const EventCamera* camera,
                                                              Vector2& localPoint) {
    RectTransform::Placement at = rect.placement();
    if (!at.rootCanvas) return false;
    Vector2 canvasPoint;
    if (!ScreenPointToCanvasPoint(*at.rootCanvas, screenPoint, camera, canvasPoint)) return false;
    // A scale of zero flattens the element, so the division below would have no answer.
    if (at.scale.x == 0.0f || at.scale.y == 0.0f) return false;
    Vector2 offset = canvasPoint - at.origin;
    localPoint = {offset.x / at.scale.x, offset.y / at.scale.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const EventCamera* camera) {
    Vector2 local;
    // Both sides are relative to the pivot in the element's own units, so they compare directly.
    // The conversion must come first, as it fills local.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.rect().Contains(local);
}

}  // namespace qm
