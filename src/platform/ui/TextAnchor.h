#pragma once

#include "platform/math/Vector2.h"

namespace qm {

/// Where text sits in its rectangle, or where a layout group puts its children.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// The anchor as fractions of the rectangle: (0, 0) lower-left, (1, 1) upper-right.
constexpr Vector2 AnchorFraction(TextAnchor anchor) {
    int index = static_cast<int>(anchor);
    float fx = static_cast<float>(index % 3) * 0.5f;
    float fy = 1.0f - static_cast<float>(index / 3) * 0.5f;
    return {fx, fy};
}

}  // namespace qm
