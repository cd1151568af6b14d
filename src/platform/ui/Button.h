#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace qm {

/// A pressable widget: a click (press and release on it) while it is
/// interactable invokes onClick. See UiEvent for what a clone keeps.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnClone(const CloneMap& map) override;
};

}  // namespace qm
