#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace qm {

void CanvasScaler::SetConstantScaleFactor(float value) { constant_ = std::max(0.01f, value); }

void CanvasScaler::SetReferenceResolution(Vector2 value) {
    referenceResolution_ = {std::max(1.0f, value.x), std::max(1.0f, value.y)};
}

void CanvasScaler::SetMatchWidthOrHeight(float value) { match_ = Mathf::Clamp01(value); }

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constant_;
    // Blending in log space makes a window twice as wide and half as tall
    // come out at scale 1 with match 0.5, which a linear blend would not.
    float logWidth = std::log2(std::max(1.0f, screenSize.x) / std::max(1.0f, referenceResolution_.x));
    float logHeight = std::log2(std::max(1.0f, screenSize.y) / std::max(1.0f, referenceResolution_.y));
    float blended = Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(match_));
    return std::exp2(blended);
}

}  // namespace qm
