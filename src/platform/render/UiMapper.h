#pragma once

// Shared by the interface layer's picture and text halves (UiLayer.cpp, UiLayerText.cpp).

#include "platform/render/UiLayer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace qm {

struct UiLayer::Mapper {
    RectTransform::Placement placement;
    const Canvas* root = nullptr;
    bool overlay = true;
    float pixelsPerUnit = 1.0f;  // output pixels per element unit, for glyph sizes
    // Glyph sizes step (FontAtlas::SteppedPixelSize) where the size shown can
    // change every frame: world panels, and text scaled by its transforms (a
    // swelling popup, a breathing title). Still interface text keeps its
    // exact size, the sharpest.
    bool steppedSizes = false;

    Vector3 operator()(Vector2 local) const {
        const Vector2 canvasPoint = placement.origin + Vector2::Scale(local, placement.scale);
        if (overlay) {
            const Vector2 s = root->CanvasToScreen(canvasPoint);
            return {s.x, s.y, 0.0f};
        }
        return root->CanvasToWorld(canvasPoint);
    }
};

}  // namespace qm
