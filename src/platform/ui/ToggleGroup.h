#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

class Toggle;

/// Keeps at most one of its toggles on (the equipment tabs). Members are the
/// enabled toggles that name this group. Unless switching off is allowed, the
/// group has one toggle on from its Start: the first member if none is.
class ToggleGroup : public Component {
public:
    ToggleGroup() = default;
    /// A clone starts without members; the clone's toggles join it themselves.
    ToggleGroup(const ToggleGroup& other);

    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }

    bool AnyTogglesOn() const;
    /// Members that are on (one at most, unless set up from outside the group's rules).
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> toggles() const;
    /// Switches every member off (only possible when switching off is allowed).
    void SetAllTogglesOff(bool notify = true);

protected:
    void Start() override;

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    /// `toggle` has come on: every other member goes off.
    void NotifyToggleOn(Toggle& toggle, bool notify);
    void EnsureValidState();

    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace qm
