#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace qm {

/// How big canvas units are on the screen, beside a root Canvas. In
/// ScaleWithScreenSize mode a layout authored for `referenceResolution` keeps
/// its proportions on any window: the scale follows the screen's width
/// (match 0), its height (match 1) or a geometric blend of both.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    CanvasScaler() = default;
    /// Scale with screen size, authored for `reference` pixels.
    CanvasScaler(Vector2 reference, float matchWidthOrHeight)
        : mode_(ScaleMode::ScaleWithScreenSize),
          referenceResolution_(reference),
          match_(matchWidthOrHeight) {}

    ScaleMode scaleMode() const { return mode_; }
    void SetScaleMode(ScaleMode mode) { mode_ = mode; }
    /// Pixels per canvas unit in ConstantPixelSize mode (kept above 0.01).
    float constantScaleFactor() const { return constant_; }
    void SetConstantScaleFactor(float value);
    Vector2 referenceResolution() const { return referenceResolution_; }
    /// Reference sizes below 1 pixel are raised to 1.
    void SetReferenceResolution(Vector2 value);
    float matchWidthOrHeight() const { return match_; }
    /// 0 = width decides, 1 = height decides; clamped to 0..1.
    void SetMatchWidthOrHeight(float value);

    /// Pixels per canvas unit for a screen of `screenSize` pixels.
    float ScaleFactorFor(Vector2 screenSize) const;

private:
    ScaleMode mode_ = ScaleMode::ConstantPixelSize;
    float constant_ = 1.0f;
    Vector2 referenceResolution_{800.0f, 600.0f};
    float match_ = 0.0f;
};

}  // namespace qm
