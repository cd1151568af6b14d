// The "GUI" atlas: panels, buttons, the joystick, bars, the round spell
// slots and the rarity frames, in the interface's one look.
#include <algorithm>
#include <cmath>

#include "Pictures.h"
#include "Style.h"

namespace qm::tools {
namespace {

using namespace palette;

// A gradient around (cx, cy): `centre` there, `edge` at distance `r`.
std::function<Color(float, float)> Radial(Color centre, Color edge, float cx, float cy, float r) {
    // `r` divides, so it must not be zero. Several callers place the centre up and to the left of
    // the disc they fill, which reads as light from that side.
    return [=](float x, float y) { return Color::Lerp(centre, edge, std::hypot(x - cx, y - cy) / r); };
}

// A frame band of `width` pixels inside a rounded rectangle, in bronze: lit
// along its top, shadowed at its bottom, with ink lines on both sides.
void BronzeFrame(Bitmap& b, float inset, float radius, float width, Color lit, Color dark) {
    const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
    // The ink band is 2 pixels wider than the bronze and goes down first; the bronze starts 1
    // pixel further in, leaving an ink line on each side. For inset 0.5 and width 5, ink covers
    // 0.5 to 7.5 and bronze 1.5 to 6.5.
    Fill(b, 0, 0, b.width, b.height,
         RoundedFrame(inset, inset, w - 2 * inset, h - 2 * inset, radius, width + 2.0f), Hex(kInk, 0.9f));
    FillShaded(b, 0, 0, b.width, b.height,
               RoundedFrame(inset + 1, inset + 1, w - 2 * inset - 2, h - 2 * inset - 2, radius - 1, width),
               Vertical(lit, dark, inset, h - inset));
}

Bitmap Panel(int size, Color top, Color bottom, float radius, float frame, bool rivets) {
    Bitmap b(size, size);
    const float s = static_cast<float>(size);
    FillShaded(b, 0, 0, size, size, RoundedRect(1, 1, s - 2, s - 2, radius), Vertical(top, bottom, 0, s));
    BronzeFrame(b, 0.5f, radius, frame, Hex(0xE3B56A), Hex(0x6A4A22));
    // A thin gold line inside the frame.
    const float in = frame + 3.5f;
    // The corner radius shrinks with the inset to stay parallel to the frame, and 2 is its floor,
    // so a thick frame with a small radius cannot push it to zero or below.
    Fill(b, 0, 0, size, size, RoundedFrame(in, in, s - 2 * in, s - 2 * in, std::max(2.0f, radius - in), 1.2f),
         Hex(kGold, 0.45f));
    if (rivets) {
        // With a frame of 5 on 96 pixels, the rivets sit at 13 and 83, inside the 28-pixel border
        // that the atlas entry keeps unstretched.
        const float c = frame + 8.0f;
        for (float x : {c, s - c})
            for (float y : {c, s - c}) {
                // The ink disc is larger and 0.6 lower, so it shows as a rim that is heavier
                // underneath.
                Fill(b, 0, 0, size, size, Circle(x, y + 0.6f, 3.2f), Hex(kInk, 0.7f));
                FillShaded(b, 0, 0, size, size, Circle(x, y, 2.6f),
                           Radial(Hex(kGoldPale), Hex(0x9A6A22), x - 1, y - 1, 3.5f));
            }
    }
    return b;
}

// A switch that is on: a warm glow over whatever face lies beneath, inside
// a bright gold frame, so its words stay light on dark.
Bitmap TabOn() {
    const int n = 96;
    const float s = 96.0f;
    Bitmap b(n, n);
    // Both colours are mostly transparent, so the face beneath the switch still shows through.
    FillShaded(b, 0, 0, n, n, RoundedRect(2, 2, s - 4, s - 4, 11),
               Vertical(Hex(kGold, 0.34f), Hex(kBronze, 0.16f), 0, s));
    // Blurring the coverage of a thin frame turns it into a soft glow. It goes on before the ink
    // and gold so that those edges stay sharp.
    Paint(b, Blurred(Cover(n, n, RoundedFrame(4, 4, s - 8, s - 8, 10, 3)), 3), Hex(kGoldPale, 0.5f));
    // Ink 5 wide under gold 3 wide leaves a 1-pixel dark line on either side.
    Fill(b, 0, 0, n, n, RoundedFrame(0.5f, 0.5f, s - 1, s - 1, 12, 5), Hex(kInk));
    FillShaded(b, 0, 0, n, n, RoundedFrame(1.5f, 1.5f, s - 3, s - 3, 11, 3),
               Vertical(Hex(kGoldPale), Hex(0xB0801E), 0, s));
    return b;
}

// A raised button face: a glossy upper half, a darker lip along the bottom.
Bitmap Button(int w, int h, Color light, Color base, Color dark) {
    Bitmap b(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), r = 14.0f;
    Fill(b, 0, 0, w, h, RoundedRect(0.5f, 0.5f, fw - 1, fh - 1, r), Hex(kInk));
    // The lip: this dark body runs 4 pixels lower than the face painted over it next, and that
    // strip is all that remains visible.
    FillShaded(b, 0, 0, w, h, RoundedRect(2, 2, fw - 4, fh - 4, r - 2),
               Vertical(Shade(dark, 1.1f), Shade(dark, 0.8f), 0, fh));
    FillShaded(b, 0, 0, w, h, RoundedRect(2, 2, fw - 4, fh - 8, r - 2), [=](float, float y) {
        // Reaches 1 at the face's lower edge: for a height of 64, that is y 58.
        const float t = y / (fh - 6);
        // Both halves give `base` at t = 0.5, so the gradient has no step in the middle.
        return t < 0.5f ? Color::Lerp(light, base, t * 2.0f)
                        : Color::Lerp(base, Shade(base, 0.85f), (t - 0.5f) * 2.0f);
    });
    // A thin light rim just inside the face, its height cut short like the face's so that it stays
    // off the lip.
    Fill(b, 0, 0, w, h, RoundedFrame(3, 3, fw - 6, fh - 10, r - 3, 1.5f),
         Tint(light, 0.5f) * Color{1, 1, 1, 0.55f});
    return b;
}

Bitmap BronzeRing(int size, float outer, float inner, Color fill) {
    Bitmap b(size, size);
    const float c = static_cast<float>(size) * 0.5f;
    // The fill reaches 1 pixel under the ring, so no transparent seam shows between them.
    Fill(b, 0, 0, size, size, Circle(c, c, inner + 1), fill);
    // Ink extends 1.5 pixels past the bronze on both sides, so `outer` + 1.5 must stay within half
    // of `size`. The spell slot just fits: 95.5 of 96.
    Fill(b, 0, 0, size, size, Ring(c, c, inner - 1.5f, outer + 1.5f), Hex(kInk));
    FillShaded(b, 0, 0, size, size, Ring(c, c, inner, outer),
               Vertical(Hex(0xF2CE8A), Hex(0x5E3F1A), c - outer, c + outer));
    Fill(b, 0, 0, size, size, Ring(c, c, outer - 2.5f, outer - 1.0f), Hex(kGoldPale, 0.5f));
    return b;
}

Bitmap JoystickBase() {
    const int n = 288;
    const float c = 144.0f;
    // The low alpha lets whatever is behind the joystick show through the middle.
    Bitmap b = BronzeRing(n, 138, 124, Hex(0x0C1613, 0.42f));
    Fill(b, 0, 0, n, n, Ring(c, c, 70, 72), Hex(kGold, 0.25f));
    // Four chevrons inside the ring pointing the ways the fighter can go.
    for (int k = 0; k < 4; ++k) {
        // One upward chevron is drawn at the top and turned about the centre in quarter turns. Its
        // tip lies 122 from the centre, just inside the ring's inner radius of 124.
        const Shape chevron = Polygon({c - 14, 36, c, 22, c + 14, 36, c + 14, 44, c, 31, c - 14, 44});
        Fill(b, 0, 0, n, n, Rotated(chevron, c, c, 90.0f * static_cast<float>(k)), Hex(kGoldPale, 0.75f));
    }
    return b;
}

Bitmap JoystickKnob() {
    const int n = 160;
    const float c = 80.0f;
    Bitmap b(n, n);
    // The shadow sits 4 pixels lower than the knob and ends at y 158, still within the 160-pixel
    // picture.
    Fill(b, 0, 0, n, n, Circle(c, c + 4, 74), Hex(0x000000, 0.35f));
    Fill(b, 0, 0, n, n, Circle(c, c, 74), Hex(kInk));
    // The farthest point of the disc is about 108 from the offset highlight, so a radius of 110
    // keeps the blend just short of its darkest colour.
    FillShaded(b, 0, 0, n, n, Circle(c, c, 71), Radial(Hex(0xFFE3A0), Hex(0x7A5220), c - 24, c - 28, 110));
    Fill(b, 0, 0, n, n, Ring(c, c, 50, 53), Hex(0x4A3012, 0.6f));
    Fill(b, 0, 0, n, n, Ring(c, c, 53, 55), Hex(kGoldPale, 0.5f));
    Fill(b, 0, 0, n, n, Ellipse(c - 22, c - 30, 22, 12, -30), Hex(0xFFFFFF, 0.35f));
    return b;
}

// The big round strike button: a sword on dark red inside the bronze ring.
Bitmap AttackButton() {
    const int n = 256;
    const float c = 128.0f;
    // The ring's own fill is fully transparent because the red disc goes over it next. At radius
    // 109 that disc also covers the ring's inner ink line and 1 pixel of bronze.
    Bitmap b = BronzeRing(n, 124, 108, Hex(0x000000, 0));
    FillShaded(b, 0, 0, n, n, Circle(c, c, 109), Radial(Hex(0xC8423A), Hex(0x4A0E0A), c - 30, c - 40, 170));
    Fill(b, 0, 0, n, n, Ring(c, c, 100, 109), Hex(0x000000, 0.25f));
    // The sword's parts are laid out upright and turned by the same angle about the same centre,
    // which keeps them aligned. Blade, guard, grip and pommel are painted in that order, each over
    // the end of the one before.
    const float d = 45.0f;
    Solid(b, Rotated(Polygon({c - 11, 176, c - 11, 62, c, 40, c + 11, 62, c + 11, 176}), c, c, d), Steel(),
          3.5f);
    Solid(b, Rotated(RoundedRect(c - 38, 172, 76, 14, 6), c, c, d), Gold(), 3.5f);
    Solid(b, Rotated(RoundedRect(c - 8, 186, 16, 34, 4), c, c, d), Leather(), 3.5f);
    Solid(b, Rotated(Circle(c, 226, 10), c, c, d), Gold(), 3.5f);
    return b;
}

// The rarity frames: a tinted well, the band in the rarity's colour, and
// ornaments in the corners that grow with the rarity.
Bitmap RarityFrame(Color hue, int rank) {
    // `rank` adds ornaments step by step: 0 has the plain band, 1 gains corner studs, 2 has gems
    // and an inner line, and 3 keeps the line and adds a glow, gold leaves and a crown.
    const int n = 112;
    const float s = 112.0f;
    Bitmap b(n, n);
    // The well starts near black at the top and takes on some of the rarity's hue toward the
    // bottom.
    FillShaded(b, 0, 0, n, n, RoundedRect(2, 2, s - 4, s - 4, 12),
               Vertical(Hex(0x0E1714), Color::Lerp(Hex(0x0E1714), Shade(hue, 0.55f), 0.55f), 0, s));
    Fill(b, 0, 0, n, n, RoundedFrame(0.5f, 0.5f, s - 1, s - 1, 13, 7.5f), Hex(kInk));
    FillShaded(b, 0, 0, n, n, RoundedFrame(1.5f, 1.5f, s - 3, s - 3, 12, 5.5f),
               Vertical(Tint(Shade(hue, 1.25f), 0.15f), Shade(hue, 0.55f), 0, s));
    if (rank >= 2)
        Fill(b, 0, 0, n, n, RoundedFrame(10, 10, s - 20, s - 20, 6, 1.5f),
             Tint(hue, 0.3f) * Color{1, 1, 1, 0.7f});
    if (rank >= 3) {
        // A glow along the inside of the band.
        Mask inner = Blurred(Cover(n, n, RoundedFrame(7, 7, s - 14, s - 14, 8, 3)), 3);
        // Multiplying by white with alpha 0.55 leaves the hue alone and scales only its opacity.
        Paint(b, inner, hue * Color{1, 1, 1, 0.55f});
    }
    // Visits the four corners, 9 pixels in from each edge; the ornaments stay inside the 30-pixel
    // borders set in `MakeGuiAtlas`.
    for (float x : {9.0f, s - 9.0f}) {
        for (float y : {9.0f, s - 9.0f}) {
            if (rank == 1) {
                Fill(b, 0, 0, n, n, Circle(x, y, 4.2f), Hex(kInk));
                FillShaded(b, 0, 0, n, n, Circle(x, y, 3.2f),
                           Radial(Tint(hue, 0.8f), Shade(hue, 0.6f), x - 1, y - 1, 4));
            } else if (rank == 2) {
                const Shape gem = Polygon({x, y - 7, x + 6, y, x, y + 7, x - 6, y});
                Solid(b, gem, Tones(Tint(hue, 0.25f), 0.8f), 1.4f);
            } else if (rank == 3) {
                // A gold fleur: a leaf pointing into the corner with two curls.
                const float sx = x < s / 2 ? 1.0f : -1.0f, sy = y < s / 2 ? 1.0f : -1.0f;
                // `sx` and `sy` point inward from the corner, so one set of offsets serves all
                // four. At the corner (9, 9) the leaf's tip is at (5, 5) and the curls at (19, 10)
                // and (10, 19).
                const Shape leaf =
                    Union({Polygon({x - sx * 4, y - sy * 4, x + sx * 9, y + sy * 3, x + sx * 3, y + sy * 9}),
                           Circle(x + sx * 10, y + sy * 1, 2.6f), Circle(x + sx * 1, y + sy * 10, 2.6f)});
                Solid(b, leaf, Gold(), 1.4f);
            }
        }
    }
    if (rank == 3) {
        // A small crown at the top middle.
        const Shape crown = Polygon({s / 2 - 12, 11, s / 2 - 12, 3, s / 2 - 6, 7, s / 2, 2, s / 2 + 6, 7,
                                     s / 2 + 12, 3, s / 2 + 12, 11});
        Solid(b, crown, Gold(), 1.4f);
    }
    return b;
}

Bitmap Coin() {
    const int n = 64;
    Bitmap b(n, n);
    // Set 1 pixel lower than the face, so the outline is 1 pixel thick at the top and 3 at the
    // bottom.
    Fill(b, 0, 0, n, n, Circle(32, 33, 30), Hex(kInk));
    FillShaded(b, 0, 0, n, n, Circle(32, 32, 28), Radial(Hex(0xFFF1B0), Hex(0xB07A1A), 24, 22, 40));
    Fill(b, 0, 0, n, n, Ring(32, 32, 19, 21.5f), Hex(0x8A5A10, 0.8f));
    // A star struck in the middle.
    Fill(b, 0, 0, n, n, Star(32, 33, 6, 13, 5), Hex(0x8A5A10));
    // A slightly smaller, lighter star 1 pixel higher leaves a dark edge that makes it look struck
    // into the coin.
    Fill(b, 0, 0, n, n, Star(32, 32, 5, 11.5f, 5), Hex(0xFFE08A));
    Fill(b, 0, 0, n, n, Ellipse(24, 20, 7, 4, -30), Hex(0xFFFFFF, 0.45f));
    return b;
}

Bitmap Diamond() {
    const int n = 64;
    Bitmap b(n, n);
    const Shape gem = Polygon({14, 10, 50, 10, 60, 24, 32, 58, 4, 24});
    // Growing the gem's coverage by 2 pixels and painting it first leaves an even ink outline
    // around the gem.
    Paint(b, Grown(Cover(n, n, gem), 2.0f), Hex(kInk));
    FillShaded(b, 0, 0, n, n, gem, Vertical(Hex(0xCFF6FF), Hex(0x1F6FB0), 10, 58));
    // The facets share the points (24, 24) and (40, 24), so moving one means moving them all. The
    // lower left facet is not painted and shows the gradient.
    Fill(b, 0, 0, n, n, Polygon({14, 10, 24, 24, 4, 24}), Hex(0xE8FBFF, 0.9f));
    Fill(b, 0, 0, n, n, Polygon({24, 24, 40, 24, 32, 58}), Hex(0x69C4F0, 0.7f));
    Fill(b, 0, 0, n, n, Polygon({40, 24, 60, 24, 32, 58}), Hex(0x1A5A96, 0.7f));
    Fill(b, 0, 0, n, n, Polygon({14, 10, 50, 10, 40, 24, 24, 24}), Hex(0xB0ECFF, 0.85f));
    return b;
}

Bitmap Lock() {
    const int n = 64;
    Bitmap b(n, n);
    // Cutting the ring at y 30 leaves an arch. Its band is centred 13 from the middle, which is
    // why the legs stand at x 19 and 45 with width 6.
    Solid(b, Intersect(Ring(32, 28, 10, 16), [](float, float y) { return y < 30; }), Steel(), 2.0f);
    Solid(b, Union(Line(19, 28, 19, 34, 6), Line(45, 28, 45, 34, 6)), Steel(), 2.0f);
    // Painted after the shackle so that the body hides the ends of its legs.
    Solid(b, RoundedRect(11, 28, 42, 30, 6), Gold(), 2.5f);
    Fill(b, 0, 0, n, n, Union(Circle(32, 40, 4.5f), Triangle(29, 42, 35, 42, 32, 51)), Hex(0x3A2608));
    return b;
}

Bitmap Close() {
    const int n = 64;
    Bitmap b(n, n);
    Fill(b, 0, 0, n, n, Circle(32, 32, 30), Hex(kInk));
    FillShaded(b, 0, 0, n, n, Circle(32, 32, 27.5f), Radial(Hex(0xE8685A), Hex(0x7A1A12), 24, 20, 44));
    Fill(b, 0, 0, n, n, Ring(32, 32, 25.5f, 27.5f), Hex(0xE3B56A, 0.8f));
    Fill(b, 0, 0, n, n, Union(Line(21, 21, 43, 43, 7), Line(43, 21, 21, 43, 7)), Hex(0xFFF4E0));
    return b;
}

// Two swords crossed: the kills counter's mark.
Bitmap Kills() {
    const int n = 64;
    Bitmap b(n, n);
    // Each pass draws a complete sword, so the second lies wholly over the first where they cross.
    for (float turn : {45.0f, -45.0f}) {
        Solid(b, Rotated(Polygon({29, 46, 29, 12, 32, 5, 35, 12, 35, 46}), 32, 32, turn), Steel(), 2.0f);
        Solid(b, Rotated(RoundedRect(22, 45, 20, 5, 2), 32, 32, turn), Gold(), 1.8f);
        Solid(b, Rotated(RoundedRect(29.5f, 50, 5, 9, 2), 32, 32, turn), Leather(), 1.8f);
    }
    return b;
}

Bitmap Skull() {
    Bitmap skull(48, 48);
    // Eyes, nose and the gap in the teeth are cut out rather than painted, so they stay
    // transparent whatever tint is used.
    Fill(skull, 0, 0, 48, 48,
         Minus(Union(Circle(24, 20, 15), RoundedRect(15, 27, 18, 15, 3)),
               Union(Union(Circle(18, 20, 4.5f), Circle(30, 20, 4.5f)),
                     Union(Triangle(24, 26, 21, 31, 27, 31), Line(24, 37, 24, 42, 2)))),
         Color::white());
    return skull;
}

Bitmap Bar(bool fill) {
    Bitmap b(64, 20);
    if (fill) {
        // White to grey only, so the fill has no hue of its own.
        FillShaded(b, 0, 0, 64, 20, RoundedRect(1, 1, 62, 18, 7),
                   Vertical(Color::white(), Hex(0xB8B8B8), 1, 19));
        Fill(b, 0, 0, 64, 20, RoundedRect(4, 3, 56, 5, 2.5f), Hex(0xFFFFFF, 0.55f));
    } else {
        Fill(b, 0, 0, 64, 20, RoundedRect(0.5f, 0.5f, 63, 19, 8), Hex(kInk, 0.95f));
        // Darker at the top than at the bottom, the reverse of the raised faces, which makes the
        // trough look sunken.
        FillShaded(b, 0, 0, 64, 20, RoundedRect(2, 2, 60, 16, 6.5f),
                   Vertical(Hex(0x050A08), Hex(0x1A2824), 2, 18));
        Fill(b, 0, 0, 64, 20, RoundedFrame(0.5f, 0.5f, 63, 19, 8, 1.2f), Hex(kBronze, 0.8f));
    }
    return b;
}

}  // namespace

// Draws every picture and hands it to the writer, which packs in this order. The names become the
// keys in the index, and the four border numbers are left, bottom, right and top. A sliced
// picture's border must contain its rounded corners and ornaments, or they stretch with the
// middle; the pictures added without one get zeros, and the index then omits their border.
AtlasWriter MakeGuiAtlas() {
    AtlasWriter atlas("GUI");
    atlas.Add("white", Bitmap(8, 8, Color::white()), {2, 2, 2, 2});
    atlas.Add("joystick_ring", JoystickBase());
    atlas.Add("attack_button", AttackButton());
    atlas.Add("spell_slot", BronzeRing(192, 94, 80, Hex(0x0C1714, 0.92f)));
    Bitmap cooldown(128, 128);
    // Radius 60 leaves a clear margin of 4 pixels around the disc.
    Fill(cooldown, 0, 0, 128, 128, Circle(64, 64, 60), Color::white());
    atlas.Add("cooldown", cooldown);
    atlas.Add("joystick_knob", JoystickKnob());
    atlas.Add("panel", Panel(96, Hex(kMarsh), Hex(0x142622), 16, 5, true), {28, 28, 28, 28});
    atlas.Add("panel_dark", Panel(96, Hex(0x13241F, 0.95f), Hex(kMarshDeep, 0.95f), 12, 2.5f, false),
              {20, 20, 20, 20});
    // A border of 24 covers the 14-pixel corners and leaves a middle of 112 by 16 to stretch.
    atlas.Add("button", Button(160, 64, Hex(0xFFE6A0), Hex(0xE7AE48), Hex(0x8A5A1A)), {24, 24, 24, 24});
    atlas.Add("button_green", Button(160, 64, Hex(0xB8E68A), Hex(0x5FA23E), Hex(0x2E5A1C)), {24, 24, 24, 24});
    atlas.Add("tab_on", TabOn(), {20, 20, 20, 20});
    atlas.Add("button_disabled", Button(160, 64, Hex(0xB4B8AE), Hex(0x7C8278), Hex(0x444A42)),
              {24, 24, 24, 24});
    atlas.Add("rarity_normal", RarityFrame(Hex(0x9AA2A6), 0), {30, 30, 30, 30});
    atlas.Add("rarity_rare", RarityFrame(Hex(0x3F86E8), 1), {30, 30, 30, 30});
    atlas.Add("rarity_epic", RarityFrame(Hex(0xA45CE6), 2), {30, 30, 30, 30});
    atlas.Add("rarity_legendary", RarityFrame(Hex(0xF2A22C), 3), {30, 30, 30, 30});
    // At 20 pixels high, borders of 8 leave only 4 rows to stretch, so they cannot grow past 9.
    atlas.Add("bar_background", Bar(false), {8, 8, 8, 8});
    atlas.Add("bar_fill", Bar(true), {8, 8, 8, 8});
    atlas.Add("coin", Coin());
    atlas.Add("diamond", Diamond());
    atlas.Add("lock", Lock());
    atlas.Add("close", Close());
    atlas.Add("kills", Kills());
    Bitmap soft(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // 31.5 is the midpoint of pixels 0 to 63, which keeps the disc symmetric. A corner
            // pixel gives about 1.39, so its alpha would be negative without the clamp below.
            const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f) / 32.0f;
            soft.SetPixel(x, y, {1, 1, 1, std::clamp(1.0f - d, 0.0f, 1.0f)});
        }
    }
    atlas.Add("circle_soft", soft);
    // The kill feed's mark between the two names: white, so a line can tint
    // and fade it like its names.
    atlas.Add("skull", Skull());
    // Drawn around the widget that keyboard or controller input acts on;
    // white, so the screen tints it.
    Bitmap focus(64, 64);
    Fill(focus, 0, 0, 64, 64, RoundedFrame(1, 1, 62, 62, 14, 5), Color::white());
    // The outer corners end 15 pixels in, 1 of margin plus a radius of 14, so a border of 18 holds
    // them whole.
    atlas.Add("focus_frame", focus, {18, 18, 18, 18});
    return atlas;
}

}  // namespace qm::tools
