#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiEvent.h"

namespace qm {

class Graphic;

/// An on/off switch (a check box, a tab). A click flips it; onValueChanged
/// is invoked with the new value on every change, on and off, and never when
/// a set leaves the value as it was. In a ToggleGroup at most one member is
/// on: switching one on first switches the others off (each notified), then
/// notifies its own change; a group that does not allow switching off keeps
/// its last toggle on. The `graphic` (the check mark) is enabled while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return group_.Get(); }
    /// Joins `group` (nullptr leaves any group).
    void SetGroup(ToggleGroup* group);
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnClone(const CloneMap& map) override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
};

}  // namespace qm
