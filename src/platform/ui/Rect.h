#pragma once

#include "platform/math/Vector2.h"

namespace qm {

/// An axis-aligned rectangle: `x`, `y` is the lower-left corner (y up, as on
/// the screen), `width` and `height` are never negative for laid-out rects.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    /// Edges included, so a point on the border of two touching widgets hits both
    /// and the draw order decides.
    constexpr bool Contains(Vector2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    /// The overlap of two rectangles; empty (zero size) when they do not meet.
    static Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = a.x > b.x ? a.x : b.x;
        float y0 = a.y > b.y ? a.y : b.y;
        float x1 = a.xMax() < b.xMax() ? a.xMax() : b.xMax();
        float y1 = a.yMax() < b.yMax() ? a.yMax() : b.yMax();
        if (x1 < x0) x1 = x0;
        if (y1 < y0) y1 = y0;
        return MinMax(x0, y0, x1, y1);
    }

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace qm
