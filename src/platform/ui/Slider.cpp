/*
 * Maps a pointer position or a given number to a value and shows it by moving the anchors of the
 * fill and handle. Pointer events go through UpdateFromPointer to a fraction, then to
 * SetNormalizedValue and Set, which clamps, stores, updates the visuals and notifies in that
 * order. UpdateVisuals goes the other way, from value to fraction to anchors.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace qm {
namespace {
bool Vertical(Slider::Direction d) {
    return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
}
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

void Slider::SetMinValue(float value) {
    if (std::isnan(value)) return;
    min_ = value;
    Set(value_, true);
    // Set returns early when the value is unchanged, yet a new range still changes its fraction: 5
    // is 0.5 of 0..10 but 0.375 of 2..10.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    if (std::isnan(value)) return;
    max_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    wholeNumbers_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction value) {
    direction_ = value;
    UpdateVisuals();
}

float Slider::Clamp(float value) const {
    // std::clamp needs its lower bound first, so the ends are sorted and minValue may lie above
    // maxValue.
    float clamped = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
    return wholeNumbers_ ? std::round(clamped) : clamped;
}

void Slider::Set(float value, bool notify) {
    // A NaN equals nothing, so it would pass the unchanged test below and be stored.
    if (std::isnan(value)) return;
    float next = Clamp(value);
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (min_ == max_) return 0.0f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float fraction) {
    if (std::isnan(fraction)) return;
    SetValue(Mathf::Lerp(min_, max_, fraction));
}

void Slider::SetFillRect(RectTransform* rect) {
    fill_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handle_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = Vertical(direction_) ? 1 : 0;
    auto component = [axis](Vector2& v) -> float& { return axis == 0 ? v.x : v.y; };
    if (RectTransform* fill = fill_.Get()) {
        Vector2 low = fill->anchorMin();
        Vector2 high = fill->anchorMax();
        // At n = 0.25 a reversed fill spans 0.75 to 1 and the handle sits at 0.75. The anchors of
        // the other axis are written back as read.
        component(low) = Reversed(direction_) ? 1.0f - n : 0.0f;
        component(high) = Reversed(direction_) ? 1.0f : n;
        fill->SetAnchors(low, high);
    }
    if (RectTransform* handle = handle_.Get()) {
        Vector2 low = handle->anchorMin();
        Vector2 high = handle->anchorMax();
        float at = Reversed(direction_) ? 1.0f - n : n;
        component(low) = at;
        component(high) = at;
        handle->SetAnchors(low, high);
    }
}

void Slider::UpdateFromPointer(const PointerEventData& eventData) {
    const RectTransform* track = nullptr;
    // The handle and fill move with the value, so their parents serve as the fixed measure; a
    // parent without a RectTransform passes the choice on.
    for (const Ref<RectTransform>* part : {&handle_, &fill_}) {
        if (const RectTransform* rect = part->Get(); rect && rect->transform().parent()) {
            track = rect->transform().parent()->gameObject().GetComponent<RectTransform>();
            if (track) break;
        }
    }
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position,
                                                                  eventData.pressEventCamera(), local)) {
        return;
    }
    Rect area = track->rect();
    float length = Vertical(direction_) ? area.height : area.width;
    if (length <= 0.0f) return;
    // On a track 200 wide with its pivot in the centre, xMin is -100, so local.x = -50 gives 50 /
    // 200 = 0.25, or 0.75 once reversed.
    float along = Vertical(direction_) ? (local.y - area.yMin()) / length : (local.x - area.xMin()) / length;
    along = Mathf::Clamp01(along);
    SetNormalizedValue(Reversed(direction_) ? 1.0f - along : along);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // The base method returns silently when the widget is not interactable, so the test is
    // repeated here.
    if (IsInteractable()) UpdateFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) UpdateFromPointer(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // The value follows the finger from the first pixel, not after the drag threshold.
    eventData.useDragThreshold = false;
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::OnClone(const CloneMap& map) {
    Selectable::OnClone(map);
    map.Remap(fill_);
    map.Remap(handle_);
    onValueChanged.Remap(map);
}

}  // namespace qm
