/*
 * Holds the member list and, together with Toggle::Set, keeps at most one toggle on. Toggles
 * register themselves; one that comes on calls NotifyToggleOn, which calls Set(false) on the
 * others. Loops run over the separate vector from toggles(), since Set can run handlers that
 * change toggles_.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace qm {

ToggleGroup::ToggleGroup(const ToggleGroup& other)
    : Component(other), allowSwitchOff_(other.allowSwitchOff_) {}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> members;
    for (const Ref<Toggle>& ref : toggles_) {
        if (Toggle* toggle = ref.Get()) members.push_back(toggle);
    }
    return members;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* toggle : toggles()) {
        if (toggle->isOn()) return true;
    }
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* toggle : toggles()) {
        if (toggle->isOn()) on.push_back(toggle);
    }
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Handlers called during the loop also see switching off as allowed; the old setting returns
    // afterwards.
    bool keep = allowSwitchOff_;
    allowSwitchOff_ = true;  // so the last one may go off too
    for (Toggle* toggle : toggles()) toggle->Set(false, notify);
    allowSwitchOff_ = keep;
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::Register(Toggle& toggle) {
    // Entries whose toggle is gone are dropped on the way. Registering twice keeps one entry, and
    // the order of joining decides which member EnsureValidState prefers.
    std::erase_if(toggles_, [](const Ref<Toggle>& ref) { return !ref; });
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(&toggle)) == toggles_.end()) {
        toggles_.emplace_back(&toggle);
    }
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& ref) { return !ref || ref.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Members are taken first: a change handler may show, hide or destroy toggles.
    for (Toggle* other : toggles()) {
        if (other != &toggle && other->isOn()) other->Set(false, notify);
    }
}

void ToggleGroup::EnsureValidState() {
    std::vector<Toggle*> members = toggles();
    if (members.empty()) return;
    std::vector<Toggle*> on = ActiveToggles();
    if (on.empty()) {
        if (!allowSwitchOff_) members.front()->SetIsOn(true);
        return;
    }
    // Starts at 1 so the earliest member that is on stays on: with the first and third of three
    // on, only the third goes off.
    for (std::size_t i = 1; i < on.size(); ++i) on[i]->Set(false, true);
}

}  // namespace qm
