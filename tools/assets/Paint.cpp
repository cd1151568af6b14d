/*
 * Builds shapes as inside-tests and fills them with smooth edges. A shape is a closure that
 * answers for one point, and combinators such as Union, Minus and Rotated wrap other closures, so
 * one test of a composite may run through several parts. FillShaded asks the shape about sixteen
 * points per pixel and turns the hits into alpha. Turning or moving a shape changes the point
 * being asked about, never the shape, which is why those functions apply the inverse step.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace qm::tools {

void FillShaded(Bitmap& bitmap, int bx, int by, int bw, int bh, const Shape& shape,
                const std::function<Color(float, float)>& shade) {
    // Only pixels in the box are visited, so any part of the shape outside it is cut off.
    for (int y = by; y < by + bh; ++y) {
        for (int x = bx; x < bx + bw; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    if (shape(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                              static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f)) {
                        ++inside;
                    }
                }
            }
            if (inside == 0) continue;
            Color c = shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            c.a *= static_cast<float>(inside) / 16.0f;
            bitmap.BlendPixel(x, y, c);
        }
    }
}

void Fill(Bitmap& bitmap, int bx, int by, int bw, int bh, const Shape& shape, Color color) {
    FillShaded(bitmap, bx, by, bw, bh, shape, [color](float, float) { return color; });
}

Shape Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape Ring(float cx, float cy, float inner, float outer) {
    return [=](float x, float y) {
        const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d <= outer * outer && d >= inner * inner;
    };
}

Shape RoundedRect(float rx, float ry, float w, float h, float radius) {
    return [=](float x, float y) {
        if (x < rx || y < ry || x > rx + w || y > ry + h) return false;
        // The nearest point of the rectangle inset by `radius` decides. For RoundedRect(22, 80,
        // 84, 13, 5), point (22.5, 80.5) clamps to (27, 85); its squared distance 40.5 exceeds 25,
        // so the corner is cut. The radius must not exceed half of either side, or the clamp
        // bounds cross.
        const float cx = std::clamp(x, rx + radius, rx + w - radius);
        const float cy = std::clamp(y, ry + radius, ry + h - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

Shape RoundedFrame(float x, float y, float w, float h, float radius, float thickness) {
    return Minus(RoundedRect(x, y, w, h, radius),
                 RoundedRect(x + thickness, y + thickness, w - 2 * thickness, h - 2 * thickness,
                             std::max(0.0f, radius - thickness)));
}

Shape Triangle(float ax, float ay, float bx, float by, float cx, float cy) {
    return [=](float x, float y) {
        auto side = [](float px, float py, float qx, float qy, float rx, float ry) {
            return (qx - px) * (ry - py) - (qy - py) * (rx - px);
        };
        const float d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, cx, cy, x, y),
                    d3 = side(cx, cy, ax, ay, x, y);
        // A point is outside only when the signs are mixed, so either winding works and points on
        // an edge count as inside.
        const bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
        return !(negative && positive);
    };
}

Shape Line(float ax, float ay, float bx, float by, float thickness) {
    return [=](float x, float y) {
        const float dx = bx - ax, dy = by - ay;
        const float len2 = dx * dx + dy * dy;
        // Position of the nearest point along the segment, 0 to 1. The clamp produces the round
        // ends, and a segment of zero length becomes a dot instead of dividing by zero.
        const float t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
        const float px = ax + t * dx - x, py = ay + t * dy - y;
        return px * px + py * py <= thickness * thickness * 0.25f;
    };
}

Shape Star(float cx, float cy, float inner, float outer, int points) {
    return [=](float x, float y) {
        const float angle = std::atan2(y - cy, x - cx) + Mathf::PI * 0.5f;
        const float sector = 2.0f * Mathf::PI / static_cast<float>(points);
        // Four full turns keep the fmod argument positive and, being a whole number of sectors,
        // leave the phase alone. Straight up gives f = 0, which the next line turns into a tip.
        float f = std::fmod(angle + 8.0f * Mathf::PI, sector) / sector;  // 0..1 within a spike
        f = std::fabs(f - 0.5f) * 2.0f;                                  // 1 at a tip, 0 between
        const float r = inner + (outer - inner) * f;
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
}

Shape Ellipse(float cx, float cy, float rx, float ry, float degrees) {
    const float a = degrees * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    return [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        // The offset is expressed along the ellipse's own axes and scaled by the radii, which
        // reduces the test to a unit circle.
        const float u = (dx * c + dy * s) / rx, v = (-dx * s + dy * c) / ry;
        return u * u + v * v <= 1.0f;
    };
}

Shape Polygon(std::vector<float> points) {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        minX = std::min(minX, points[i]);
        maxX = std::max(maxX, points[i]);
        minY = std::min(minY, points[i + 1]);
        maxY = std::max(maxY, points[i + 1]);
    }
    return [p = std::move(points), minX, minY, maxX, maxY](float x, float y) {
        // A cheap rejection, worthwhile because the test runs for every sample of the picture.
        if (x < minX || x > maxX || y < minY || y > maxY) return false;
        bool inside = false;
        const std::size_t n = p.size() / 2;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
            // Each edge crossed to the right of the point flips the result. Comparing both ends
            // with the same strict test counts a shared vertex once and skips level edges, so the
            // division never meets zero.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside;
    };
}

Shape Arc(float cx, float cy, float inner, float outer, float fromDegrees, float toDegrees) {
    return [=](float x, float y) {
        const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d > outer * outer || d < inner * inner) return false;
        // The loops below bring the angle into the turn starting at `fromDegrees`, so ranges
        // across the top work: for -70 to 62, a point at -90 becomes 270 and is left out.
        float a = std::atan2(x - cx, cy - y) * Mathf::Rad2Deg;  // clockwise from up
        while (a < fromDegrees) a += 360.0f;
        while (a > fromDegrees + 360.0f) a -= 360.0f;
        return a <= toDegrees;
    };
}

Shape Union(std::vector<Shape> shapes) {
    return [s = std::move(shapes)](float x, float y) {
        for (const Shape& shape : s)
            if (shape(x, y)) return true;
        return false;
    };
}

Shape Intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) && b(x, y); };
}

Shape Rotated(Shape s, float cx, float cy, float degrees) {
    // Negated because the point is turned back. With 45 degrees about (64, 64), a query near (105,
    // 23) is looked up at about (64, 6).
    const float a = -degrees * Mathf::Deg2Rad, c = std::cos(a), n = std::sin(a);
    return [s = std::move(s), cx, cy, c, n](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        return s(cx + dx * c - dy * n, cy + dx * n + dy * c);
    };
}

Shape Moved(Shape s, float dx, float dy) {
    return [s = std::move(s), dx, dy](float x, float y) { return s(x - dx, y - dy); };
}

Shape Mirrored(Shape s, float axis) {
    return [s = std::move(s), axis](float x, float y) { return s(2.0f * axis - x, y); };
}

Shape Symmetric(Shape s, float axis) { return Union(s, Mirrored(s, axis)); }

Shape Union(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) || b(x, y); };
}

Shape Minus(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) && !b(x, y); };
}

}  // namespace qm::tools
