/*
 * Turns shapes into per-pixel coverage, reworks that coverage and paints it onto a bitmap. Cover
 * does the sampling; the functions after it take masks and return new ones, so effects such as a
 * shadow are built by chaining calls without running the shape test again. Reads next to the
 * border go through Mask::At, which gives 0 outside, so the neighbourhood filters need no edge
 * cases. Paint comes last and turns coverage into alpha.
 */
#include "Mask.h"

#include <algorithm>
#include <cmath>

namespace qm::tools {

// One covered pixel settles a row, hence the break. An empty mask keeps the starting values, top =
// height and bottom = -1.
void Mask::Rows(int& top, int& bottom) const {
    top = height;
    bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (At(x, y) <= 0.0f) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            break;
        }
    }
}

Mask Cover(int width, int height, const Shape& shape) {
    Mask m(width, height);
    // A pixel whose four corners and centre agree is taken as wholly in or
    // out; only pixels on an edge are sampled finely. Features thinner than
    // half a pixel may be missed, which the eye would not see anyway.
    const auto w1 = static_cast<std::size_t>(width + 1);
    // Neighbouring pixels share corners, so each is tested once: a 128-pixel square needs 129 ×
    // 129 = 16641 tests instead of 65536. Stored as 0 or 1, the corners can be summed.
    std::vector<char> corner(w1 * static_cast<std::size_t>(height + 1));
    for (int y = 0; y <= height; ++y)
        for (int x = 0; x <= width; ++x)
            corner[static_cast<std::size_t>(y) * w1 + static_cast<std::size_t>(x)] =
                shape(static_cast<float>(x), static_cast<float>(y));
    auto at = [&](int x, int y) {
        return corner[static_cast<std::size_t>(y) * w1 + static_cast<std::size_t>(x)];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int corners = at(x, y) + at(x + 1, y) + at(x, y + 1) + at(x + 1, y + 1);
            if (corners == 0 || corners == 4) {
                const bool centre = shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                if (centre == (corners == 4)) {
                    m(x, y) = centre ? 1.0f : 0.0f;
                    continue;
                }
            }
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    inside += shape(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                                    static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f);
                }
            }
            m(x, y) = static_cast<float>(inside) / 16.0f;
        }
    }
    return m;
}

Mask Grown(const Mask& m, float radius) {
    // Every offset within the radius, weighted down toward its rim so the new edge stays soft.
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    // Weights reach zero at radius + 0.5, so the search has to go that far. With radius 2, taps up
    // to 1.5 away count fully, one at 2 counts half and one at 2.5 is dropped.
    const int reach = static_cast<int>(std::ceil(radius + 0.5f));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
            const float weight = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
            if (weight > 0.0f) taps.push_back({dx, dy, weight});
        }
    }
    Mask out(m.width, m.height);
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) {
            float best = 0.0f;
            // The strongest tap wins; a sum would push coverage above 1.
            for (const Tap& t : taps) best = std::max(best, m.At(x + t.dx, y + t.dy) * t.weight);
            out(x, y) = best;
        }
    }
    return out;
}

Mask Shifted(const Mask& m, float dx, float dy) {
    Mask out(m.width, m.height);
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) {
            const float sx = static_cast<float>(x) - dx, sy = static_cast<float>(y) - dy;
            // Each output pixel looks back to where it came from. Floor, unlike a cast, also
            // rounds down left of the border: -0.5 gives x0 = -1 and fx = 0.5, a proper blend with
            // the empty outside.
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            const float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
            const float top = m.At(x0, y0) * (1 - fx) + m.At(x0 + 1, y0) * fx;
            const float bottom = m.At(x0, y0 + 1) * (1 - fx) + m.At(x0 + 1, y0 + 1) * fx;
            out(x, y) = top * (1 - fy) + bottom * fy;
        }
    }
    return out;
}

namespace {

Mask BoxPass(const Mask& m, int radius, bool horizontal) {
    Mask out(m.width, m.height);
    // The divisor stays 2 * radius + 1 at the borders too, where outside samples are 0, so
    // coverage fades there.
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) {
            float sum = 0.0f;
            for (int d = -radius; d <= radius; ++d) sum += horizontal ? m.At(x + d, y) : m.At(x, y + d);
            out(x, y) = sum * scale;
        }
    }
    return out;
}

}  // namespace

Mask Blurred(const Mask& m, int radius) {
    if (radius <= 0) return m;
    Mask out = m;
    // A box blur splits into a row pass and a column pass. For radius 3 that is 28 reads per pixel
    // over both rounds instead of 98.
    for (int pass = 0; pass < 2; ++pass) out = BoxPass(BoxPass(out, radius, true), radius, false);
    return out;
}

Mask Without(const Mask& a, const Mask& b) {
    Mask out = a;
    // Masks are combined by index with no size check, so both must have the same width and height;
    // Within and Joined rely on this too.
    for (std::size_t i = 0; i < out.cover.size(); ++i) out.cover[i] *= 1.0f - b.cover[i];
    return out;
}

Mask Within(const Mask& a, const Mask& b) {
    Mask out = a;
    for (std::size_t i = 0; i < out.cover.size(); ++i) out.cover[i] *= b.cover[i];
    return out;
}

Mask Joined(const Mask& a, const Mask& b) {
    Mask out = a;
    for (std::size_t i = 0; i < out.cover.size(); ++i) out.cover[i] = std::max(out.cover[i], b.cover[i]);
    return out;
}

void Paint(Bitmap& bitmap, const Mask& m, Color color) {
    Paint(bitmap, m, [color](float, float) { return color; });
}

void Paint(Bitmap& bitmap, const Mask& m, const std::function<Color(float x, float y)>& shade) {
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) {
            const float c = m.At(x, y);
            if (c <= 0.0f) continue;
            Color color = shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Coverage scales the alpha the shade chose, so translucent colours stay translucent
            // at full coverage.
            color.a *= std::min(c, 1.0f);
            bitmap.BlendPixel(x, y, color);
        }
    }
}

}  // namespace qm::tools
