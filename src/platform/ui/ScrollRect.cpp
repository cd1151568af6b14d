/*
 * Scrolls content by changing its anchored position. Drags, the wheel and SetContentOffset work
 * out a wished position, add the correction from ClampOffset and hand the sum to MoveContentTo,
 * which applies the axis locks and raises onValueChanged; SetNormalizedPosition limits its input
 * to 0..1 instead. GetBounds supplies both rectangles in viewport space for clamping and for the
 * normalized position. A drag needs OnBeginDrag first, as it stores the start points that OnDrag
 * measures from.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace qm {

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* set = viewport_.Get()) return set;
    return GetComponent<RectTransform>();
}

bool ScrollRect::GetBounds(Bounds& bounds) const {
    const RectTransform* view = viewport();
    const RectTransform* content = content_.Get();
    if (!view || !content) return false;
    RectTransform::Placement viewAt = view->placement();
    RectTransform::Placement contentAt = content->placement();
    // toView divides by the view's scale, so with a zero on either axis there are no bounds to
    // give.
    if (viewAt.scale.x == 0.0f || viewAt.scale.y == 0.0f) return false;
    auto toView = [&](Vector2 local) {
        Vector2 canvasPoint = contentAt.origin + Vector2::Scale(local, contentAt.scale);
        Vector2 offset = canvasPoint - viewAt.origin;
        return Vector2{offset.x / viewAt.scale.x, offset.y / viewAt.scale.y};
    };
    Vector2 a = toView(contentAt.rect.min());
    Vector2 b = toView(contentAt.rect.max());
    // A negative scale swaps the corners, so the edges are sorted again before the rectangle is
    // built.
    Rect contentRect =
        Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    bounds.view = viewAt.rect;
    // A content smaller than the view is treated as view-sized around its
    // pivot, so clamping holds it at its start instead of letting it float.
    Vector2 excess = bounds.view.size() - contentRect.size();
    Vector2 pivot = content->pivot();
    // With a view 100 wide, content 60 wide and pivot.x 0, the excess of 40 is added on the right;
    // with pivot.x 1 the left edge moves back by 40 instead.
    if (excess.x > 0.0f)
        contentRect = {contentRect.x - excess.x * pivot.x, contentRect.y, bounds.view.width,
                       contentRect.height};
    if (excess.y > 0.0f)
        contentRect = {contentRect.x, contentRect.y - excess.y * pivot.y, contentRect.width,
                       bounds.view.height};
    bounds.content = contentRect;
    return true;
}

Vector2 ScrollRect::ClampOffset(Vector2 delta) const {
    Vector2 offset;
    Bounds bounds;
    if (movement_ == MovementType::Unrestricted || !GetBounds(bounds)) return offset;
    // `delta` is a difference of anchored positions added to viewport-space edges, which relies on
    // the content being a child of the viewport and sharing its units.
    Vector2 low = bounds.content.min() + delta;
    Vector2 high = bounds.content.max() + delta;
    if (horizontal_) {
        float toLeft = bounds.view.xMin() - low.x;    // > 0: a gap opened on the left
        float toRight = bounds.view.xMax() - high.x;  // < 0 is fine, > 0 a gap on the right
        // A negative toLeft means the content's left edge has moved right of the view's, leaving a
        // gap. The 0.001 margin ignores rounding noise.
        if (toLeft < -0.001f)
            offset.x = toLeft;
        else if (toRight > 0.001f)
            offset.x = toRight;
    }
    if (vertical_) {
        float toTop = bounds.view.yMax() - high.y;
        float toBottom = bounds.view.yMin() - low.y;
        if (toTop > 0.001f)
            offset.y = toTop;
        else if (toBottom < -0.001f)
            offset.y = toBottom;
    }
    return offset;
}

void ScrollRect::MoveContentTo(Vector2 anchoredPosition) {
    RectTransform* content = content_.Get();
    if (!content) return;
    Vector2 current = content->anchoredPosition();
    if (!horizontal_) anchoredPosition.x = current.x;
    if (!vertical_) anchoredPosition.y = current.y;
    // Without this return, listeners would be told of moves that changed nothing, such as a drag
    // along a locked axis.
    if (anchoredPosition == current) return;
    content->SetAnchoredPosition(anchoredPosition);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetContentOffset(Vector2 offset) {
    RectTransform* content = content_.Get();
    if (!content) return;
    Vector2 delta = offset - content->anchoredPosition();
    MoveContentTo(offset + ClampOffset(delta));
}

Vector2 ScrollRect::normalizedPosition() const {
    Bounds bounds;
    if (!GetBounds(bounds)) return {};
    auto axis = [](float viewMin, float contentMin, float hidden, float whenFitting) {
        if (hidden <= 0.0f) return whenFitting;
        // View 0..100 over content -50..250 hides 200, so the result is 50 / 200 = 0.25.
        // Unrestricted content can lie beyond its ends, hence the clamp.
        return std::clamp((viewMin - contentMin) / hidden, 0.0f, 1.0f);
    };
    return {
        axis(bounds.view.xMin(), bounds.content.xMin(), bounds.content.width - bounds.view.width, 0.0f),
        axis(bounds.view.yMin(), bounds.content.yMin(), bounds.content.height - bounds.view.height, 1.0f)};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    Bounds bounds;
    RectTransform* content = content_.Get();
    if (!content || !GetBounds(bounds)) return;
    Vector2 target = content->anchoredPosition();
    float hiddenX = bounds.content.width - bounds.view.width;
    float hiddenY = bounds.content.height - bounds.view.height;
    // For that same view and content, a value of 0.5 puts the content's left edge at 0 - 0.5 * 200
    // = -100, a move of -50 from where it stands.
    if (hiddenX > 0.0f)
        target.x += (bounds.view.xMin() - std::clamp(value.x, 0.0f, 1.0f) * hiddenX) - bounds.content.xMin();
    if (hiddenY > 0.0f)
        target.y += (bounds.view.yMin() - std::clamp(value.y, 0.0f, 1.0f) * hiddenY) - bounds.content.yMin();
    MoveContentTo(target);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) { (void)eventData; }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    const RectTransform* view = viewport();
    RectTransform* content = content_.Get();
    if (!view || !content || !isActiveAndEnabled()) return;
    // Measured from the press, so the threshold's pixels are not lost.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *view, eventData.pressPosition, eventData.pressEventCamera(), pointerStart_)) {
        return;
    }
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    const RectTransform* view = viewport();
    RectTransform* content = content_.Get();
    if (!dragging_ || !view || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                                  eventData.pressEventCamera(), local)) {
        return;
    }
    // Counted from the drag's start, not from the last event: content stopped at its end stays
    // there until the pointer has come back over the extra distance.
    Vector2 target = contentStart_ + (local - pointerStart_);
    MoveContentTo(target + ClampOffset(target - content->anchoredPosition()));
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    (void)eventData;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    RectTransform* content = content_.Get();
    if (!content || !isActiveAndEnabled()) return;
    // Wheel up shows what is above: the content moves down.
    Vector2 delta{eventData.scrollDelta.x, -eventData.scrollDelta.y};
    Vector2 target = content->anchoredPosition() + delta * sensitivity_;
    MoveContentTo(target + ClampOffset(target - content->anchoredPosition()));
}

void ScrollRect::OnClone(const CloneMap& map) {
    map.Remap(content_);
    map.Remap(viewport_);
    onValueChanged.Remap(map);
    // A copy made during a drag ignores OnDrag until it gets an OnBeginDrag of its own.
    dragging_ = false;
}

}  // namespace qm
