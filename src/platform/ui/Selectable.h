#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"

namespace qm {

/// Base of the widgets the player operates (Button, Toggle, Slider,
/// InputField): the interactable switch, the press and hover state, and the
/// tint of its target graphic for each state. A widget that is not
/// interactable (itself, or through a CanvasGroup above it) still covers what
/// lies beneath it but does not respond.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    /// Multipliers of the target graphic's colour per state.
    struct ColorBlock {
        Color normal = Color::white();
        Color highlighted = {0.96f, 0.96f, 0.96f, 1.0f};
        Color pressed = {0.78f, 0.78f, 0.78f, 1.0f};
        Color disabled = {0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    /// Interactable itself, enabled on an active object, and allowed by every CanvasGroup above.
    bool IsInteractable() const;
    State currentState() const;
    bool isPointerDown() const { return pointerDown_; }
    bool isPointerInside() const { return pointerInside_; }

    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& value) { colors_ = value; }
    /// The tint for the current state, which the renderer multiplies into the target graphic.
    Color currentTint() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect() override {}
    void OnDeselect() override {}

protected:
    Selectable() = default;
    void OnDisable() override;
    void OnClone(const CloneMap& map) override;

private:
    bool interactable_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    Ref<Graphic> targetGraphic_;
    ColorBlock colors_;
};

}  // namespace qm
