/*
 * Turns clicks into onClick calls while the button is interactable, and remaps onClick on cloning.
 */
#include "platform/ui/Button.h"

namespace qm {

void Button::OnPointerClick(PointerEventData& eventData) {
    (void)eventData;
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnClone(const CloneMap& map) {
    Selectable::OnClone(map);
    onClick.Remap(map);
}

}  // namespace qm
