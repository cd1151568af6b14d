#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnabledList.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace qm {

class EventCamera;
class Graphic;

/// The root of a tree of interface elements. A screen-overlay canvas covers
/// the whole screen, drawn over the 3D view; canvases with a higher sorting
/// order are drawn over (and hit before) lower ones, and among equals the one
/// enabled later is on top. A world-space canvas is a flat panel on its
/// object's Transform (the overhead bars): its RectTransform's size is in
/// world units of that Transform, its plane the Transform's local z = 0.
///
/// A Canvas below another canvas is a nested canvas: it is laid out as an
/// ordinary element of its root, and with overrideSorting its subtree takes
/// its own sorting order for hit tests.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    Canvas() = default;
    explicit Canvas(RenderMode mode) : mode_(mode) {}
    ~Canvas() override;

    RenderMode renderMode() const { return mode_; }
    void SetRenderMode(RenderMode mode) { mode_ = mode; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }

    /// No Canvas above this one.
    bool isRootCanvas() const;
    /// The topmost canvas of this canvas's tree (itself for a root).
    const Canvas* rootCanvas() const;
    /// The sorting order that hit tests and drawing use for this canvas's
    /// elements: its own when root or overriding, else its parent canvas's.
    int effectiveSortingOrder() const;

    /// Screen pixels per canvas unit: the CanvasScaler beside this canvas
    /// decides it for an overlay root, otherwise it is 1.
    float scaleFactor() const;
    /// The overlay root's size in canvas units: the screen over the scale factor.
    Vector2 overlaySize() const;

    /// For a world-space canvas: the camera it is seen through, a component
    /// that implements EventCamera. Without one the panel is drawn but not hit-tested.
    void SetWorldCamera(Component* camera) { worldCamera_ = camera; }
    const EventCamera* eventCamera() const;

    /// Canvas-space point (origin at the root's pivot, canvas units) to
    /// screen pixels for an overlay root, and back.
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    Vector2 ScreenToCanvas(Vector2 screenPoint) const;
    /// Canvas-space point to the world for a world-space root.
    Vector3 CanvasToWorld(Vector2 canvasPoint) const;

    /// Graphics of this canvas's tree that are drawn now (active, enabled),
    /// back to front: depth first in sibling order. The pointers are for use
    /// at once; hold Refs to keep them.
    std::vector<Graphic*> GraphicsInDrawOrder() const;

    /// Enabled root canvases in drawing order (back to front): world-space
    /// ones first, then overlays by sorting order, ties in enable order.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnClone(const CloneMap& map) override;

private:
    RenderMode mode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    Ref<Component> worldCamera_;
    EnabledSlot enabledSlot_;  // place among the enabled canvases
};

}  // namespace qm
