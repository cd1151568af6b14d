#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace qm {

/// A value between minValue and maxValue set by pressing or dragging along
/// the widget (the volume sliders). onValueChanged is invoked with the new
/// value on every change. With whole numbers the value is rounded. The
/// `fillRect` (anchored over the filled part) and `handleRect` (anchored at
/// the value) are moved to show the value; the pointer is measured against
/// the handle's parent (the handle's track), else the fill's parent, else the
/// slider's own rectangle.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    /// Changing the range keeps the value inside it (notifying if that moves it).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool value);
    Direction direction() const { return direction_; }
    void SetDirection(Direction value);

    float value() const { return value_; }
    /// Clamped to the range (and rounded with whole numbers); a NaN is ignored.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    /// The value as a fraction 0..1 of the range (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    RectTransform* fillRect() const { return fill_.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnClone(const CloneMap& map) override;

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& eventData);

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0.0f;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
};

}  // namespace qm
