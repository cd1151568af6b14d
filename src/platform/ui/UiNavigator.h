#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace qm {

class GameObject;
class NavigationScope;
class RectTransform;
class Selectable;

/// Keyboard and controller control of a screen. The focus is the event
/// system's selected widget: Tab and Shift+Tab step through the widgets of
/// the top NavigationScope in their order on screen, the arrows move to the
/// nearest widget that way (or change a focused slider), Return presses the
/// focused widget (a button clicks, a toggle flips, a text field starts
/// editing), Escape leaves the top scope. A key while nothing in the top
/// scope is focused focuses its first widget; so does a scope coming on top
/// while the keys are in use, and a scope uncovered again gets back the
/// widget it had. A pointer press hides the focus frame until the next key.
///
/// One per scene that wants it; it receives the keys that no text field
/// being edited takes. Each key walks only the top scope's widgets, and the
/// frame follows the one focused widget: nothing is searched per frame.
class UiNavigator : public Component {
public:
    Ref<RectTransform> focusFrame;  ///< drawn around the focused widget (an overlay element); may be empty
    float framePadding = 6.0f;      ///< canvas units the frame stands out around the widget
    float sliderStep = 0.1f;        ///< share of a slider's range per arrow press

    /// The enabled navigator that was enabled last, or nullptr.
    static UiNavigator* Current();

    /// Acts on one key (see the class note).
    void Navigate(UiKey key);
    /// A pointer went down: the frame hides until the next key.
    void PointerPressed() { keyboardMode_ = false; }
    /// The focused widget, if it is in the top scope and can be used.
    Selectable* Focused() const;
    /// The widgets the focus can go to now, in order on screen (the top scope's, else every one).
    std::vector<Selectable*> Candidates() const;
    /// Whether the focus frame is shown now.
    bool frameShown() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnClone(const CloneMap& map) override;

private:
    void Focus(Selectable& widget);
    void Press(Selectable& widget);
    Selectable* Step(const std::vector<Selectable*>& widgets, Selectable* from, int by) const;
    Selectable* Nearest(const std::vector<Selectable*>& widgets, Selectable& from, UiKey direction) const;
    void ScrollIntoView(Selectable& widget) const;

    void EnterScope(NavigationScope* scope);

    bool keyboardMode_ = false;
    Ref<NavigationScope> lastTop_;
};

}  // namespace qm
