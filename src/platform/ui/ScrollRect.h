#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace qm {

/// A container whose `content` (a child of the viewport) is moved by drags
/// and the scroll wheel: the content offset is the content's anchored
/// position. Clamped movement keeps the content covering the viewport (a
/// content smaller than the viewport stays at its start edge). Put a
/// RectMask2D on the viewport so entries scrolled out are neither drawn nor
/// hit. A drag that starts on a button inside the list scrolls the list and
/// does not click the button. The content stops where the finger leaves it:
/// there is no inertia or elastic overshoot.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    /// Invoked with normalizedPosition whenever the content moves.
    UiEvent<Vector2> onValueChanged;

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* rect) { content_ = rect; }
    /// The visible area; its own RectTransform when none is set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* rect) { viewport_ = rect; }
    bool horizontal() const { return horizontal_; }
    bool vertical() const { return vertical_; }
    void SetAxes(bool horizontal, bool vertical) {
        horizontal_ = horizontal;
        vertical_ = vertical;
    }
    MovementType movementType() const { return movement_; }
    void SetMovementType(MovementType value) { movement_ = value; }
    /// Canvas units moved per unit of wheel movement.
    float scrollSensitivity() const { return sensitivity_; }
    void SetScrollSensitivity(float value) { sensitivity_ = value; }

    /// 0..1 per axis: x 0 at the content's left edge, y 0 at its bottom edge,
    /// 1 at the other; a content that fits the viewport reads 0 (x) and 1 (y).
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    /// Moves the content to `offset` (its anchored position), clamped as set.
    void SetContentOffset(Vector2 offset);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    bool dragging() const { return dragging_; }

protected:
    void OnDisable() override { dragging_ = false; }
    void OnClone(const CloneMap& map) override;

private:
    struct Bounds {
        Rect view;     // viewport rect, viewport local space
        Rect content;  // content rect in viewport space, grown to the view where smaller
    };
    bool GetBounds(Bounds& bounds) const;
    /// How far the content would have to move back after moving by `delta`.
    Vector2 ClampOffset(Vector2 delta) const;
    void MoveContentTo(Vector2 anchoredPosition);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movement_ = MovementType::Clamped;
    float sensitivity_ = 1.0f;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
};

}  // namespace qm
