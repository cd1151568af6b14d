/*
 * Tracks pressing and hovering as two flags and derives the widget's state from them whenever it
 * is asked. Pointer events set or clear the flags and, on a press, select the object;
 * IsInteractable is evaluated afresh each time, so a change in a CanvasGroup needs no notice here.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace qm {

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    // pointerInside_ is kept, so a widget switched on again under the pointer is highlighted at
    // once.
    if (!value) pointerDown_ = false;
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Selectable::State Selectable::currentState() const {
    // The order decides: Disabled hides a press, and a press hides the highlight.
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

Color Selectable::currentTint() const {
    switch (currentState()) {
        case State::Disabled:
            return colors_.disabled;
        case State::Pressed:
            return colors_.pressed;
        case State::Highlighted:
            return colors_.highlighted;
        case State::Normal:
            break;
    }
    return colors_.normal;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    (void)eventData;
    if (!IsInteractable()) return;
    pointerDown_ = true;
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    (void)eventData;
    // Cleared without asking IsInteractable, so a widget disabled during the press does not stay
    // pressed.
    pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData& eventData) {
    (void)eventData;
    pointerInside_ = true;
}

void Selectable::OnPointerExit(PointerEventData& eventData) {
    (void)eventData;
    pointerInside_ = false;
}

void Selectable::OnDisable() {
    // A hidden window must not come back showing a button held down.
    pointerDown_ = false;
    pointerInside_ = false;
}

void Selectable::OnClone(const CloneMap& map) {
    map.Remap(targetGraphic_);
    pointerDown_ = false;  // a copy of a widget held down is not held itself
    pointerInside_ = false;
}

}  // namespace qm
