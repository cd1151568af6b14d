#pragma once

#include <string>

#include "platform/math/Vector2.h"

namespace qm {

class Canvas;
class GameObject;
class RectTransform;
class Scene;

/// Shorthands for building screens in code (scene builders and tests).

/// A new child of `parent` with a RectTransform, anchored at the parent's
/// centre with the given size until told otherwise.
RectTransform* CreateUiObject(GameObject& parent, std::string name, Vector2 size = {100.0f, 100.0f});

/// A root screen-overlay canvas that scales with the screen size from
/// `referenceResolution` (match 0: width decides, 1: height decides).
Canvas* CreateOverlayCanvas(Scene& scene, std::string name, Vector2 referenceResolution,
                            float matchWidthOrHeight, int sortingOrder = 0);

}  // namespace qm
