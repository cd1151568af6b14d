#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace qm {

class Canvas;
class RectTransform;

/// Base of everything drawn on a canvas (Image, Text): a colour and whether
/// it takes part in hit tests. Its rectangle is the RectTransform beside it.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color value) { color_ = value; }
    /// Whether the pointer can hit this graphic (a label over a button
    /// usually does not, so the button gets the press).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    /// The colour to draw: `color` times the state tint of the widget whose
    /// target graphic this is (a pressed or disabled button), with its alpha
    /// multiplied by the alpha of every CanvasGroup above (a fading window).
    Color drawColor() const;
    /// The nearest Canvas at or above this object, or nullptr.
    const Canvas* canvas() const;
    RectTransform* rectTransform() const;

protected:
    Graphic() = default;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace qm
