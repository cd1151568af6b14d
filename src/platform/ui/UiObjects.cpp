/*
 * Builds UI objects in code: each function creates a game object, attaches the components it needs
 * and returns the one that callers go on to configure.
 */
#include "platform/ui/UiObjects.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace qm {

RectTransform* CreateUiObject(GameObject& parent, std::string name, Vector2 size) {
    GameObject* object = parent.CreateChild(std::move(name));
    RectTransform* rect = object->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    return rect;
}

// RectTransform, scaler and canvas share one object created directly in the scene, so the scaler
// works on this canvas alone.
Canvas* CreateOverlayCanvas(Scene& scene, std::string name, Vector2 referenceResolution,
                            float matchWidthOrHeight, int sortingOrder) {
    GameObject* object = scene.CreateGameObject(std::move(name));
    object->AddComponent<RectTransform>();
    object->AddComponent<CanvasScaler>(referenceResolution, matchWidthOrHeight);
    Canvas* canvas = object->AddComponent<Canvas>(Canvas::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

}  // namespace qm
