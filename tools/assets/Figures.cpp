/*
 * Composes outlines from circles, rounded boxes, lines and polygons, mostly in proportion to a
 * size the caller gives, so that a figure keeps its look at any scale. Nothing is painted here:
 * each function returns a `Shape` for the caller to fill. Parts overlap on purpose, so that their
 * union has no gaps.
 */
#include "Figures.h"

#include <cmath>

namespace qm::tools {

Shape Heart(float cx, float top, float w) {
    // For `w` 100 the lobes have radius 27 and centres 25.65 either side of `cx`, so they overlap
    // slightly in the middle.
    const float r = w * 0.27f;
    return Union(
        {Circle(cx - r * 0.95f, top + r, r), Circle(cx + r * 0.95f, top + r, r),
         Polygon({cx - w * 0.49f, top + r * 1.25f, cx + w * 0.49f, top + r * 1.25f, cx, top + w * 0.92f})});
}

Shape HeaterShield(float cx, float top, float w, float h) {
    const float half = w * 0.5f;
    return Polygon({cx - half, top, cx + half, top, cx + half, top + h * 0.42f, cx + half * 0.72f,
                    top + h * 0.75f, cx, top + h, cx - half * 0.72f, top + h * 0.75f, cx - half,
                    top + h * 0.42f});
}

Shape Drop(float cx, float top, float r) {
    // The triangle's lower corners lie about 0.97 `r` from the circle's centre, just inside it, so
    // the sides run into the round end without a gap.
    return Union(Circle(cx, top + r * 1.9f, r),
                 Polygon({cx, top, cx + r * 0.86f, top + r * 1.45f, cx - r * 0.86f, top + r * 1.45f}));
}

Shape Boot(float x, float sole, float size) {
    const float s = size;
    return Union(RoundedRect(x, sole - s, s * 0.42f, s * 0.9f, s * 0.08f),
                 Polygon({x, sole - s * 0.34f, x + s * 0.55f, sole - s * 0.34f, x + s * 0.9f, sole - s * 0.2f,
                          x + s * 0.95f, sole, x, sole}));
}

Shape Cloud(float cx, float base, float w) {
    const float u = w / 10.0f;
    return Union({Circle(cx - u * 2.6f, base - u * 1.6f, u * 2.2f), Circle(cx, base - u * 2.8f, u * 3.0f),
                  Circle(cx + u * 2.8f, base - u * 1.8f, u * 2.3f),
                  RoundedRect(cx - u * 4.8f, base - u * 2.2f, u * 9.6f, u * 2.2f, u)});
}

Shape Skull(float cx, float top, float w) {
    const float r = w * 0.5f;
    // The jaw starts at 1.2 `r`, well inside the dome.
    const Shape head = Union(Circle(cx, top + r, r),
                             RoundedRect(cx - r * 0.62f, top + r * 1.2f, r * 1.24f, r * 0.9f, r * 0.15f));
    const Shape holes =
        Union({Ellipse(cx - r * 0.4f, top + r * 1.1f, r * 0.26f, r * 0.3f),
               Ellipse(cx + r * 0.4f, top + r * 1.1f, r * 0.26f, r * 0.3f),
               Polygon({cx, top + r * 1.35f, cx - r * 0.13f, top + r * 1.6f, cx + r * 0.13f, top + r * 1.6f}),
               Line(cx - r * 0.2f, top + r * 1.85f, cx - r * 0.2f, top + r * 2.1f, r * 0.08f),
               Line(cx + r * 0.2f, top + r * 1.85f, cx + r * 0.2f, top + r * 2.1f, r * 0.08f)});
    return Minus(head, holes);
}

Shape Fang(float x, float top, float w, float h, float lean) {
    std::vector<float> p;
    const int steps = 8;
    // Down the outer edge to the tip, back up the inner one.
    for (int i = 0; i <= steps; ++i) {
        // Width shrinks evenly with `t` while the sideways shift grows with its square, which
        // bends the fang mostly near the tip. Halfway down the shift is 0.15 `w`; at the tip it is
        // 0.6 `w`.
        const float t = static_cast<float>(i) / steps;
        p.push_back(x - w * 0.5f * (1 - t) + lean * w * 0.6f * t * t);
        p.push_back(top + h * t);
    }
    // Starts one step short of the tip, which both edges share and the first loop already added.
    for (int i = steps - 1; i >= 0; --i) {
        const float t = static_cast<float>(i) / steps;
        p.push_back(x + w * 0.5f * (1 - t) + lean * w * 0.6f * t * t);
        p.push_back(top + h * t);
    }
    return Polygon(std::move(p));
}

Shape ArrowShape(float ax, float ay, float bx, float by, float shaft, float head) {
    // The two ends must differ, because `len` divides below.
    const float dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
    const float ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
    // The shaft stops at the head's base so it cannot poke past the tip. From (0, 0) to (100, 0)
    // with `head` 10, the base is at x 89 and its corners lie 10 to either side.
    const float baseX = bx - ux * head * 1.1f, baseY = by - uy * head * 1.1f;
    return Union(Line(ax, ay, baseX, baseY, shaft), Polygon({bx, by, baseX + nx * head, baseY + ny * head,
                                                             baseX - nx * head, baseY - ny * head}));
}

}  // namespace qm::tools
