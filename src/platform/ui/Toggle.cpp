/*
 * Keeps a switch's value, its mark and its group in step. Clicks and the public setters go through
 * Set, where the group's rule is applied before the mark is updated and listeners are told.
 * Disabling leaves the member list but keeps group_, so enabling can join again.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace qm {

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->Register(*this);
        if (isOn_) group->NotifyToggleOn(*this, true);
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::Set(bool value, bool notify) {
    bool before = isOn_;
    // Stored before the group is consulted, because AnyTogglesOn must see the new value and the
    // others can go off only once this one is on. Switching off a group's last toggle is reverted
    // below, so isOn_ equals before and no event follows.
    isOn_ = value;
    if (ToggleGroup* owner = group_.Get(); owner && isActiveAndEnabled()) {
        if (isOn_ || (!owner->AnyTogglesOn() && !owner->allowSwitchOff())) {
            isOn_ = true;
            if (!before) owner->NotifyToggleOn(*this, notify);
        }
    }
    ShowGraphic();
    if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* mark = graphic_.Get()) mark->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    if (ToggleGroup* owner = group_.Get()) {
        owner->Register(*this);
        if (isOn_) owner->NotifyToggleOn(*this, true);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* owner = group_.Get()) owner->Unregister(*this);
}

void Toggle::OnClone(const CloneMap& map) {
    Selectable::OnClone(map);
    map.Remap(group_);
    map.Remap(graphic_);
    onValueChanged.Remap(map);
}

}  // namespace qm
