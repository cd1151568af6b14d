#include "Paint.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace qm::tools {

void FillShaded(Bitmap& bitmap, int bx, int by, int bw, int bh, const Shape& shape,
                const std::function<Color(float, float)>& shade) {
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
        const bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
        return !(negative && positive);
    };
}

Shape Line(float ax, float ay, float bx, float by, float thickness) {
    return [=](float x, float y) {
        const float dx = bx - ax, dy = by - ay;
        const float len2 = dx * dx + dy * dy;
        const float t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
        const float px = ax + t * dx - x, py = ay + t * dy - y;
        return px * px + py * py <= thickness * thickness * 0.25f;
    };
}

Shape Star(float cx, float cy, float inner, float outer, int points) {
    return [=](float x, float y) {
        const float angle = std::atan2(y - cy, x - cx) + Mathf::PI * 0.5f;
        const float sector = 2.0f * Mathf::PI / static_cast<float>(points);
        float f = std::fmod(angle + 8.0f * Mathf::PI, sector) / sector;  // 0..1 within a spike
        f = std::fabs(f - 0.5f) * 2.0f;                                  // 1 at a tip, 0 between
        const float r = inner + (outer - inner) * f;
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
}

Shape Union(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) || b(x, y); };
}

Shape Minus(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) && !b(x, y); };
}

}  // namespace qm::tools
