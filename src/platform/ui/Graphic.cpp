#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace qm {

Color Graphic::drawColor() const {
    Color drawn = color_;
    // The widget that uses this graphic as its face (on this object or its
    // parent: a toggle's background) tints it by its state.
    const Transform* parent = transform().parent();
    for (const GameObject* holder : {&gameObject(), parent ? &parent->gameObject() : nullptr}) {
        if (!holder) continue;
        for (const Selectable* widget : holder->GetComponents<Selectable>()) {
            if (widget->enabled() && widget->targetGraphic() == this) drawn = drawn * widget->currentTint();
        }
    }
    drawn.a *= CanvasGroup::AlphaFor(gameObject());
    return drawn;
}

const Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace qm
