#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Sprite.h"

namespace qm {

/// A picture on a canvas: a sprite (or a plain coloured rectangle without
/// one) tinted by `color`. Simple stretches the sprite over the rectangle;
/// Sliced keeps the sprite's border unstretched; Filled shows only the part
/// given by `fillAmount` (bars, cooldown overlays).
///
/// Fill origins by method — Horizontal: 0 left, 1 right. Vertical: 0 bottom,
/// 1 top. Radial90: the corner 0 lower-left, 1 upper-left, 2 upper-right,
/// 3 lower-right. Radial180 and Radial360: the edge 0 bottom, 1 left, 2 top,
/// 3 right. Radial fills sweep clockwise unless told otherwise.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Image() = default;
    explicit Image(std::shared_ptr<const Sprite> sprite) : sprite_(std::move(sprite)) {}

    /// The sprite, or nullptr for none.
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

    Type type() const { return type_; }
    void SetType(Type value) { type_ = value; }
    FillMethod fillMethod() const { return fillMethod_; }
    /// Keeps the fill origin within the new method's origins.
    void SetFillMethod(FillMethod value) {
        fillMethod_ = value;
        SetFillOrigin(fillOrigin_);
    }
    /// The shown fraction, always within 0..1 (values outside are clamped, a NaN reads as 0).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value);
    int fillOrigin() const { return fillOrigin_; }
    /// Kept within the origins the method has (see the class note).
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value) { fillClockwise_ = value; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value) { preserveAspect_ = value; }

    /// For a Filled image with a Horizontal or Vertical method: the shown part
    /// of `rect` (the same rect for other types and methods).
    Rect FilledPart(const Rect& rect) const;

private:
    std::shared_ptr<const Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace qm
