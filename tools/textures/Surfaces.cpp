/*
 * Paints three square textures pixel by pixel from seeded noise. Paint calls a shading lambda at
 * each pixel's centre; the lambda turns the position into u and v for the noise and, for floor and
 * wall, looks up a wobbled copy of it in a Masonry laid out beforehand. Colour is built in layers,
 * each working on the result of the one before, so their order matters. With fixed seeds and no
 * shared state, a picture depends on size alone.
 */
#include "Surfaces.h"

#include <algorithm>
#include <cmath>

#include "Masonry.h"
#include "Noise.h"

namespace qm::tools {
namespace {

Color Rgb(int r, int g, int b) {
    return Color::FromBytes(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                            static_cast<std::uint8_t>(b));
}

Color Scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, 1.0f}; }
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }
// edge0 may be above edge1, which turns the ramp round: Ramp(0.29, 0.25, x) is 0 at 0.29, 0.5 at
// 0.27 and 1 at 0.25. The two must differ, since their difference is the divisor.
float Ramp(float edge0, float edge1, float x) {
    return std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
}

template <typename Shade>
Bitmap Paint(int size, Shade shade) {
    Bitmap picture(size, size, Color::black());
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Color c = shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            c.a = 1.0f;
            picture.SetPixel(x, y, c);
        }
    }
    return picture;
}

// Wobbles a point by tiled noise so joints and edges are not ruled lines.
void Wobble(float& x, float& y, float size, float pixels, std::uint32_t seed) {
    // Taken before x moves, so both shifts are read at the original point. Points pushed off the
    // picture are wrapped by Masonry::At.
    const float u = x / size, v = y / size;
    x += (TiledFractal(u, v, 16, 3, seed) - 0.5f) * 2.0f * pixels;
    y += (TiledFractal(u, v, 16, 3, seed + 7u) - 0.5f) * 2.0f * pixels;
}

}  // namespace

Bitmap MakeArenaFloor(int size) {
    const float s = static_cast<float>(size);
    const float row = s / 8.0f;  // eight rows of flags: seven eighths of a unit each over the 7-unit tile
    // At size 512 the rows are 64 pixels high and flag lengths are drawn from 57.6 to 134.4. size
    // must divide by 8 for the heights to add up to it.
    const Masonry flags(size, std::vector<int>(8, size / 8), row * 0.9f, row * 2.1f, 11u);
    const Color stones[] = {Rgb(142, 132, 114), Rgb(128, 122, 108), Rgb(150, 138, 112), Rgb(120, 118, 104),
                            Rgb(136, 128, 118)};
    const Color mud = Rgb(54, 46, 36), moss = Rgb(84, 92, 58), wet = Rgb(100, 96, 82);
    return Paint(size, [&](float x, float y) {
        const float u = x / s, v = y / s;
        float wx = x, wy = y;
        Wobble(wx, wy, s, row * 0.05f, 3u);
        const Masonry::Cell cell = flags.At(wx, wy);
        // The hash is the same all over a flag, so its tint and its brightness (0.88 to 1.08) are
        // too.
        const float pick = static_cast<float>(cell.stone % 1000u) / 1000.0f;
        Color stone = stones[cell.stone % 5u];
        stone = Scaled(stone, 0.88f + 0.2f * pick);
        // Mottling, a grain of the stone, and wear that spans several flags.
        const float mottle = TiledFractal(u, v, 8, 5, 21u);
        const float grain = Hash01(static_cast<int>(x), static_cast<int>(y), 5u);
        const float wear = TiledFractal(u, v, 3, 2, 31u);
        stone = Scaled(stone, 0.82f + 0.32f * mottle + 0.06f * grain);
        stone = Mix(stone, wet, 0.35f * Ramp(0.55f, 0.8f, wear));
        // Moss creeps out of the joints where the marsh is damp.
        const float damp = TiledFractal(u, v, 6, 4, 41u);
        // Moss needs damp above 0.5. At damp 0.65 it reaches 7 pixels, and 3.5 pixels from the
        // edge the mix is 0.7 * 0.5 * 0.75, about 26 percent.
        const float mossReach = 2.0f + 10.0f * Ramp(0.5f, 0.8f, damp);
        stone = Mix(stone, Scaled(moss, 0.9f + 0.3f * mottle),
                    0.7f * (1.0f - Ramp(0.0f, mossReach, cell.edge)) * Ramp(0.5f, 0.7f, damp));
        // Worn, rounded edges: darker toward the joint.
        stone = Scaled(stone, 0.7f + 0.3f * Ramp(0.0f, row * 0.12f, cell.edge));
        // A chipped corner here and there.
        const float chip = TiledFractal(u, v, 32, 2, 51u);
        // 1.8 to 4.4 pixels at size 512, measured from one stone's edge, so the gap between two
        // flags is about twice that.
        const float joint = row * 0.028f + row * 0.04f * Ramp(0.6f, 0.85f, chip);
        if (cell.edge < joint) {
            const Color gap = Mix(mud, moss, Ramp(0.45f, 0.75f, damp) * 0.6f);
            return Scaled(gap, 0.8f + 0.4f * mottle);
        }
        return stone;
    });
}

Bitmap MakeArenaWall(int size) {
    const float s = static_cast<float>(size);
    // Five courses over the picture's 3 units (about 0.6 units each), a little uneven.
    std::vector<int> courses = {size * 19 / 100, size * 21 / 100, size * 20 / 100, size * 19 / 100};
    // The last course takes what integer division left over: at 512 the four are 97, 107, 102 and
    // 97, which leaves 109.
    courses.push_back(size - courses[0] - courses[1] - courses[2] - courses[3]);
    const Masonry blocks(size, courses, s * 0.16f, s * 0.36f, 23u);
    const Color stones[] = {Rgb(138, 128, 114), Rgb(124, 118, 108), Rgb(146, 134, 116), Rgb(116, 112, 104),
                            Rgb(132, 120, 104)};
    const Color mortar = Rgb(64, 58, 50), moss = Rgb(70, 86, 42), damp = Rgb(78, 76, 66);
    return Paint(size, [&](float x, float y) {
        const float u = x / s, v = y / s;
        float wx = x, wy = y;
        Wobble(wx, wy, s, s * 0.004f, 13u);
        const Masonry::Cell cell = blocks.At(wx, wy);
        const float pick = static_cast<float>(cell.stone % 1000u) / 1000.0f;
        Color stone = Scaled(stones[cell.stone % 5u], 0.86f + 0.22f * pick);
        const float mottle = TiledFractal(u, v, 8, 5, 61u);
        const float grain = Hash01(static_cast<int>(x), static_cast<int>(y), 9u);
        stone = Scaled(stone, 0.8f + 0.34f * mottle + 0.06f * grain);
        // Each block's face is dressed slightly convex: lighter above, darker below.
        const float across = std::clamp(cell.fromBottom / cell.height, 0.0f, 1.0f);
        stone = Scaled(stone, 0.9f + 0.16f * across);
        stone = Scaled(stone, 0.72f + 0.28f * Ramp(0.0f, s * 0.016f, cell.edge));
        // The foot of the wall stands in the damp: darker, mossy, streaked.
        const float foot = Ramp(0.62f, 1.0f, v);
        // 64 cells across but 4 down make a cell 8 by 128 pixels at size 512, hence upright
        // streaks. The factors on u and v must match the periods for the noise to meet itself at
        // the edges.
        const float streak = TiledNoise(u * 64.0f, v * 4.0f, 64, 4, 71u);
        stone = Mix(stone, damp, foot * (0.5f + 0.3f * streak));
        const float mossy = TiledFractal(u, v, 6, 4, 81u);
        // Squaring foot holds the moss lower than the damp: at v = 0.81 foot is 0.5, so moss gets
        // a quarter of its weight.
        stone = Mix(stone, moss, foot * foot * Ramp(0.35f, 0.7f, mossy) * 0.85f);
        if (cell.edge < s * 0.006f + s * 0.004f * mottle)
            return Scaled(Mix(mortar, moss, foot * 0.6f), 0.85f + 0.3f * grain);
        return stone;
    });
}

Bitmap MakeMarshGround(int size) {
    const float s = static_cast<float>(size);
    const Color mud = Rgb(74, 62, 42), sedge = Rgb(84, 100, 48), dry = Rgb(116, 110, 66),
                water = Rgb(44, 56, 56);
    return Paint(size, [&](float x, float y) {
        const float u = x / s, v = y / s;
        const float patches = TiledFractal(u, v, 6, 5, 91u);
        const float tufts = TiledFractal(u, v, 16, 3, 101u);
        // Blades: noise stretched down the picture, the sedge's streaks.
        const float blades = TiledNoise(u * 192.0f, v * 64.0f, 192, 64, 111u);
        Color ground = Mix(mud, sedge, Ramp(0.35f, 0.65f, patches));
        ground = Mix(ground, dry, 0.45f * Ramp(0.6f, 0.85f, tufts));
        // The patches ramp fades the blades out over bare mud.
        ground = Scaled(ground, 0.84f + 0.22f * blades * Ramp(0.3f, 0.7f, patches) + 0.1f * tufts);
        const float grain = Hash01(static_cast<int>(x), static_cast<int>(y), 13u);
        ground = Scaled(ground, 0.95f + 0.08f * grain);
        // Standing water in the low places, with a dark muddy rim.
        const float pools = TiledFractal(u, v, 4, 4, 121u);
        // Amounts to a ramp on 0.56 - pools: darkening starts at pools 0.34 and is full at 0.26.
        // Water starts only below 0.29, so the band from 0.34 to 0.29 is left as the rim.
        ground = Scaled(ground, 1.0f - 0.3f * Ramp(0.22f, 0.3f, 0.34f - pools + 0.22f));
        return Mix(ground, Scaled(water, 0.9f + 0.2f * tufts), Ramp(0.29f, 0.25f, pools));
    });
}

}  // namespace qm::tools
