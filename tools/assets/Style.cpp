/*
 * Builds the colours and materials of the icon style and paints shapes with them. A shape is first
 * rasterised by Cover into a mask the size of the bitmap, and the mask is then grown, shifted,
 * blurred or cut before Paint lays a colour through it. Nothing is kept between calls, so the
 * order of calls is the order of layers: glows and shadows go down before the piece they belong
 * to, flat details after it.
 */
#include "Style.h"

#include <algorithm>

namespace qm::tools {

Color Hex(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Caps at 1 because factors above 1 are in use: Tones lights its base by 1.15, which takes a
// channel of 0.9 to 1.035, cut to 1.
Color Shade(Color c, float factor) {
    return {std::min(1.0f, c.r * factor), std::min(1.0f, c.g * factor), std::min(1.0f, c.b * factor), c.a};
}

// The white end carries the alpha of `c`, so the blend leaves transparency as it was.
Color Tint(Color c, float t) { return Color::Lerp(c, {1.0f, 1.0f, 1.0f, c.a}, t); }

std::function<Color(float, float)> Vertical(Color top, Color bottom, float from, float to) {
    // The floor of 1 keeps a gradient with `from` equal to `to` from dividing by zero.
    return [=](float, float y) { return Color::Lerp(top, bottom, (y - from) / std::max(1.0f, to - from)); };
}

Material Tones(Color base, float sheen) {
    return {Tint(Shade(base, 1.15f), 0.28f), base, Shade(base, 0.55f), sheen};
}

Material Steel() { return Tones(Hex(0xA9B0BA), 0.55f); }
Material DarkSteel() { return Tones(Hex(0x646B76), 0.45f); }
Material Gold() { return {Hex(0xFFF0B8), Hex(0xE2B04A), Hex(0x8A5E1A), 0.7f}; }
Material Bronze() { return {Hex(0xF0C888), Hex(0xA0743A), Hex(0x553816), 0.5f}; }
Material Leather() { return Tones(Hex(0x7E5030), 0.15f); }
Material Wood() { return Tones(Hex(0x8A6440), 0.05f); }

void Solid(Bitmap& b, const Shape& shape, const Material& m, float outline) {
    Solid(b, Cover(b.width, b.height, shape), m, outline);
}

void Solid(Bitmap& b, const Mask& mask, const Material& m, float outline) {
    int top = 0, bottom = 0;
    mask.Rows(top, bottom);
    // An empty mask has no rows to shade.
    if (top > bottom) return;
    const float from = static_cast<float>(top), to = static_cast<float>(bottom + 1);
    const Color ink = Color::Lerp(Hex(palette::kInk), Shade(m.dark, 0.5f), 0.25f);
    // The ink goes down first as a grown copy; the body then covers its middle and leaves a ring
    // `outline` wide.
    if (outline > 0.0f) Paint(b, Grown(mask, outline), ink);
    Paint(b, mask, [&](float, float y) {
        const float t = (y - from) / std::max(1.0f, to - from);
        return t < 0.45f ? Color::Lerp(m.light, m.base, t / 0.45f)
                         : Color::Lerp(m.base, m.dark, (t - 0.45f) / 0.55f);
    });
    // The rims: where the piece moved down-right no longer covers is its lit
    // upper-left edge, and the other way round its shadowed one.
    const float rim = std::max(1.5f, outline * 0.75f);
    // With the default outline of 2.5 the rims are 1.875 wide; an outline of 1.5 would give 1.125
    // and is raised to 1.5.
    Paint(b, Without(mask, Shifted(mask, rim, rim)),
          Tint(m.light, 0.35f + 0.3f * m.sheen) * Color{1, 1, 1, 0.8f});
    Paint(b, Without(mask, Shifted(mask, -rim, -rim)), Shade(m.dark, 0.7f) * Color{1, 1, 1, 0.7f});
    if (m.sheen > 0.0f) {
        // A soft streak of light across the upper part, as polish catches a window.
        const float h = to - from;
        // A slanted band: on a piece 100 high it runs from 21 to 33 pixels below the top at the
        // bitmap's middle column, and climbs 3.5 pixels for every 10 to the right.
        const Shape streak = [=](float x, float y) {
            const float d = (y - from) - h * 0.28f + (x - static_cast<float>(b.width) * 0.5f) * 0.35f;
            return d > -h * 0.07f && d < h * 0.05f;
        };
        Paint(b, Within(mask, Blurred(Cover(b.width, b.height, streak), 2)), Color{1, 1, 1, 0.45f * m.sheen});
    }
}

void Flat(Bitmap& b, const Shape& shape, Color color) { Paint(b, Cover(b.width, b.height, shape), color); }

void Glow(Bitmap& b, const Shape& shape, Color color, int radius) {
    // Growing by half the radius before blurring pushes the fade outward, so the halo still shows
    // once the piece is drawn over it.
    Mask halo = Blurred(Grown(Cover(b.width, b.height, shape), static_cast<float>(radius) * 0.5f), radius);
    Paint(b, halo, color);
}

void DropShadow(Bitmap& b, const Shape& shape, float drop, int blur, float alpha) {
    Mask shadow = Blurred(Shifted(Cover(b.width, b.height, shape), drop * 0.4f, drop), blur);
    Paint(b, shadow, Color{0.0f, 0.0f, 0.0f, alpha});
}

}  // namespace qm::tools
