/*
 * Computes interface layout on demand by recursion up the hierarchy: placement() asks PlacementOf
 * for the parent's placement, which leads back to placement() until a root canvas or the end of
 * the parents is reached. Each level then derives its size and pivot position from the parent's
 * rectangle, either through the parent's layout group or from its own anchors, and combines origin
 * and scale. The setters only change authored values, so no cached layout needs refreshing. Screen
 * and world corners come from the finished placement through the root canvas.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"

namespace qm {
namespace {

// The topmost Canvas at or above `object`, or nullptr.
const Canvas* TopCanvas(const GameObject& object) {
    const Canvas* top = nullptr;
    // The walk does not stop at the first canvas found, so an element under nested canvases gets
    // the outermost one.
    for (const Transform* at = &object.transform(); at; at = at->parent()) {
        if (const Canvas* canvas = at->gameObject().GetComponent<Canvas>()) top = canvas;
    }
    return top;
}

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

Vector2 RectTransform::offsetMin() const {
    // Lower-left corner minus lower-left anchor, from the pivot equations.
    return anchoredPosition_ - Mul(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Mul(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    // Moves the lower-left corner and leaves the upper-right one in place. With size 100, pivot
    // 0.5 and position 0, offsetMin is -50; setting -30 gives offset 20, size 80 and position 10,
    // so offsetMax stays 50.
    Vector2 offset = value - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Mul(offset, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += Mul(offset, pivot_);
}

void RectTransform::StretchToParent(float left, float bottom, float right, float top) {
    anchorMin_ = Vector2::zero();
    anchorMax_ = Vector2::one();
    SetOffsetMin({left, bottom});
    // offsetMax is measured from the upper-right anchor, where inward is negative, hence the
    // signs. Insets of 10 on both sides give a sizeDelta of -20.
    SetOffsetMax({-right, -top});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    // The parent size is what the anchors span; the delta makes up the rest.
    const GameObject* parentObject = transform().parent() ? &transform().parent()->gameObject() : nullptr;
    Vector2 parentSize = parentObject ? PlacementOf(*parentObject).rect.size() : Vector2::zero();
    if (axis == Axis::Horizontal) {
        // With anchors at 0 and 1 in a parent 300 wide, asking for 200 stores -100. The parent's
        // size is read only now, so a later resize still stretches the element.
        sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * parentSize.x;
    } else {
        sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * parentSize.y;
    }
}

Vector2 RectTransform::SizeInParent(Vector2 parentSize) const {
    Vector2 size = Mul(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
    if (const LayoutGroup* group = GetComponent<LayoutGroup>(); group && group->isActiveAndEnabled()) {
        if (group->fitWidth() || group->fitHeight()) {
            // Fitting replaces the anchored size on the chosen axes. PreferredSize calls
            // SizeInParent on the children, so nested fitting groups are measured from the inside
            // out.
            Vector2 preferred = group->PreferredSize(size);
            if (group->fitWidth()) size.x = preferred.x;
            if (group->fitHeight()) size.y = preferred.y;
        }
    }
    return {std::max(0.0f, size.x), std::max(0.0f, size.y)};
}

namespace {

// The root canvas covers the screen (overlay) or has its own size in world
// units; a root without a RectTransform has the default pivot and size.
RectTransform::Placement RootPlacement(const Canvas& root) {
    const RectTransform* own = root.GetComponent<RectTransform>();
    Vector2 pivot = own ? own->pivot() : Vector2{0.5f, 0.5f};
    Vector2 size = root.renderMode() == Canvas::RenderMode::ScreenSpaceOverlay
                       ? root.overlaySize()
                       : (own ? own->sizeDelta() : Vector2{100.0f, 100.0f});
    size = {std::max(0.0f, size.x), std::max(0.0f, size.y)};
    RectTransform::Placement result;
    result.rect = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    // Origin and scale keep their defaults, because the root canvas is itself the space that all
    // placements below it map into.
    result.rootCanvas = &root;
    return result;
}

}  // namespace

RectTransform::Placement RectTransform::PlacementOf(const GameObject& object) {
    if (const RectTransform* own = object.GetComponent<RectTransform>()) return own->placement();
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        return RootPlacement(*canvas);
    }
    const Transform* parent = object.transform().parent();
    // The parent's placement is passed on whole, so the scale of a plain object in between is not
    // applied.
    if (parent) return PlacementOf(parent->gameObject());
    return {};
}

RectTransform::Placement RectTransform::placement() const {
    Placement result;
    const Canvas* top = TopCanvas(gameObject());
    // Tested before the parent is looked at, since a root canvas may hang under an ordinary object
    // and must not be laid out inside it.
    if (top && &top->gameObject() == &gameObject()) return RootPlacement(*top);

    const Transform* parentTransform = transform().parent();
    if (!parentTransform) {
        // Not under any canvas: the authored size, placed nowhere.
        Vector2 size{std::max(0.0f, sizeDelta_.x), std::max(0.0f, sizeDelta_.y)};
        result.rect = {-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
        return result;
    }
    const GameObject& parentObject = parentTransform->gameObject();
    Placement parent = PlacementOf(parentObject);

    Vector2 size;
    Vector2 pivotPosition;
    const LayoutGroup* group = parentObject.GetComponent<LayoutGroup>();
    // PlaceChild fills both outputs only when it returns true; otherwise the anchors must supply
    // them.
    if (!(group && group->isActiveAndEnabled() &&
          group->PlaceChild(*this, parent.rect, pivotPosition, size))) {
        Vector2 anchorLow = parent.rect.min() + Mul(anchorMin_, parent.rect.size());
        Vector2 anchorHigh = parent.rect.min() + Mul(anchorMax_, parent.rect.size());
        size = SizeInParent(parent.rect.size());
        pivotPosition = anchorLow + Mul(anchorHigh - anchorLow, pivot_) + anchoredPosition_;
    }
    Vector3 scale = transform().localScale();
    result.rect = {-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
    // The pivot position is in the parent's units, so it takes the parent's scale and not this
    // element's own. With parent origin 10 and scale 2, a position of 30 lands at 70.
    result.origin = parent.origin + Mul(pivotPosition, parent.scale);
    result.scale = Mul(parent.scale, {scale.x, scale.y});
    result.rootCanvas = parent.rootCanvas;
    return result;
}

Rect RectTransform::screenRect() const {
    Placement at = placement();
    if (!at.rootCanvas || at.rootCanvas->renderMode() != Canvas::RenderMode::ScreenSpaceOverlay) return {};
    Vector2 a = at.rootCanvas->CanvasToScreen(at.origin + Mul(at.rect.min(), at.scale));
    Vector2 b = at.rootCanvas->CanvasToScreen(at.origin + Mul(at.rect.max(), at.scale));
    // A negative scale mirrors the element; the rectangle stays well formed.
    return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Placement at = placement();
    const Rect& r = at.rect;
    Vector2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    std::array<Vector3, 4> corners{};
    for (int i = 0; i < 4; ++i) {
        Vector2 canvasPoint = at.origin + Mul(local[i], at.scale);
        std::size_t index = static_cast<std::size_t>(i);
        if (!at.rootCanvas) {
            corners[index] = {canvasPoint.x, canvasPoint.y, 0.0f};
        } else if (at.rootCanvas->renderMode() == Canvas::RenderMode::WorldSpace) {
            corners[index] = at.rootCanvas->CanvasToWorld(canvasPoint);
        } else {
            Vector2 screen = at.rootCanvas->CanvasToScreen(canvasPoint);
            corners[index] = {screen.x, screen.y, 0.0f};
        }
    }
    return corners;
}

}  // namespace qm
