/*
 * Keeps an image's fill values in range and cuts a rectangle down to the part that a straight fill
 * shows.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace qm {

void Image::SetFillAmount(float value) {
    // A bar fed 0/0 (an empty maximum) must not poison the drawing with NaN.
    fillAmount_ = std::isnan(value) ? 0.0f : Mathf::Clamp01(value);
}

void Image::SetFillOrigin(int origin) {
    // The straight methods have two origins and the radial ones four, so origin 3 becomes 1 under
    // Horizontal.
    int count = fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical ? 2 : 4;
    fillOrigin_ = Mathf::Clamp(origin, 0, count - 1);
}

Rect Image::FilledPart(const Rect& rect) const {
    if (type_ != Type::Filled) return rect;
    if (fillMethod_ == FillMethod::Horizontal) {
        // With x 10, width 200 and amount 0.25, w is 50: origin 0 covers 10 to 60, origin 1 covers
        // 160 to 210.
        float w = rect.width * fillAmount_;
        return fillOrigin_ == 0 ? Rect{rect.x, rect.y, w, rect.height}
                                : Rect{rect.xMax() - w, rect.y, w, rect.height};
    }
    if (fillMethod_ == FillMethod::Vertical) {
        float h = rect.height * fillAmount_;
        return fillOrigin_ == 0 ? Rect{rect.x, rect.y, rect.width, h}
                                : Rect{rect.x, rect.yMax() - h, rect.width, h};
    }
    return rect;
}

}  // namespace qm
