#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEvent.h"

namespace qm {

class Button;
class Selectable;

/// Marks a window for keyboard and controller navigation: while it is the
/// top scope (the one shown last of those shown), the focus moves only among
/// the widgets under it, and Escape leaves it.
class NavigationScope : public Component {
public:
    Ref<Selectable> firstSelected;  ///< where the focus lands on entering; the first widget when empty
    Ref<Button> cancelButton;       ///< Escape presses it; may be empty
    UiEvent<> onCancel;             ///< Escape, when there is no cancel button
    Ref<Selectable> lastFocused;    ///< kept by the navigator while another scope covers this one

    /// The scope shown last that is still shown, or nullptr.
    static NavigationScope* Top();
    /// Escape: presses the cancel button (if it can be pressed), else invokes onCancel.
    void Cancel();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnClone(const CloneMap& map) override;

private:
    static std::vector<Ref<NavigationScope>>& Shown();
};

}  // namespace qm
