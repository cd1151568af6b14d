// The helmets, seen from the front as the fighter wears them (the sallet
// from the side, where its tail shows). Each outline follows its model in
// tools/models/Helmets.cpp: the hood's point, the cap's brim, the nasal's
// cone and nose guard, the bascinet's snout, the great helm's flat top...
#include <cmath>

#include "ItemDrawings.h"

namespace qm::tools {
namespace {

// Near-black and fully opaque, shared by the bascinet, sallet and great helm so that eye slits and
// breathing holes read as openings and not as shaded metal.
constexpr Color kSlit{0.09f, 0.08f, 0.11f, 1.0f};

// A dome: the part of an ellipse above `cut`.
Shape Dome(float cx, float cy, float rx, float ry, float cut) {
    // Y grows downward, so this keeps the upper part. With `cut` equal to `cy` it is exactly half
    // the ellipse: Dome(64, 82, 38, 44, 82) runs from y 38 to a flat edge at y 82.
    return Intersect(Ellipse(cx, cy, rx, ry), [cut](float, float y) { return y <= cut; });
}

void WoolHood(Bitmap& b) {
    const Material wool = Cloth(0x807060);
    Solid(b, Polygon({34, 90, 94, 90, 112, 118, 16, 118}), Cloth(0x76665A));
    Solid(b, Union(Ellipse(64, 62, 36, 42), Polygon({70, 28, 106, 8, 94, 44})), wool);
    Flat(b, Ellipse(64, 72, 21, 27), Hex(0x231A14));
    // This spans y 63 to 97 within the dark opening's 45 to 99, leaving deep shade above the face
    // and a thin rim below.
    Flat(b, Ellipse(64, 80, 14, 17), Hex(0x5E4232, 0.8f));
    Flat(b, Union(Line(40, 38, 34, 70, 2), Line(88, 40, 94, 70, 2)), Hex(0x5E5246, 0.8f));
}

void LeatherCap(Bitmap& b) {
    Solid(b, Ellipse(64, 82, 52, 13), Hide(0x64402A));
    // The brim has to be painted first: the dome's flat edge lies on the brim's centre line,
    // hiding its far half between x 26 and 102.
    Solid(b, Dome(64, 82, 38, 44, 82), Hide(0x7A4E2C));
    // Six stitches, starting at y 44 to 79. Round ends add a pixel each way, so a dash is 5.5 long
    // and the gap 1.5.
    for (float y = 44; y < 80; y += 7) Flat(b, Line(64, y, 64, y + 3.5f, 2), Hex(0xD8B890, 0.8f));
    Flat(b, Line(30, 72, 98, 72, 2.5f), Hex(0x4A2E18));
}

void IronSkullcap(Bitmap& b) {
    const Material iron = Metal(0x8C8C94);
    Solid(b, Dome(64, 86, 40, 48, 86), iron);
    // The band, y 80 to 93, covers the dome's cut edge at 86; the rivets below sit on its middle,
    // 86.5.
    Solid(b, RoundedRect(22, 80, 84, 13, 5), Metal(0x74747C));
    Solid(b, Circle(64, 36, 7), iron, 2.0f);
    for (float x : {32.0f, 48.0f, 64.0f, 80.0f, 96.0f}) Solid(b, Circle(x, 86.5f, 2.4f), Steel(), 1.0f);
}

void NasalHelm(Bitmap& b) {
    const Material steel = Metal(0x9696A0);
    Solid(b, Intersect(Ellipse(64, 86, 40, 66), [](float, float y) { return y <= 86; }), steel);
    Flat(b, Line(64, 24, 64, 80, 3), Hex(0xFFFFFF, 0.25f));
    Solid(b, RoundedRect(22, 78, 84, 12, 4), Metal(0x82828C));
    Solid(b, RoundedRect(59, 86, 10, 32, 3), steel, 2.5f);
}

void Bascinet(Bitmap& b) {
    const Material steel = Metal(0xA5A5AF);
    Solid(b, RoundedRect(26, 92, 76, 24, 8), Metal(0x82848C));  // the mail at the neck
    ChainLinks(b, RoundedRect(26, 92, 76, 24, 8), Hex(0x40424A, 0.7f));
    // The triangle's base corners at y 30 fall inside the dome, so the point joins it without a
    // gap.
    Solid(b, Union(Dome(64, 78, 38, 52, 78), Polygon({54, 30, 64, 6, 74, 30})), steel);
    Solid(b, Polygon({30, 66, 98, 66, 94, 92, 64, 118, 34, 92}), Metal(0xB4B4BE));  // the snout
    Flat(b, Union(RoundedRect(38, 74, 20, 5, 2), RoundedRect(70, 74, 20, 5, 2)), kSlit);
    for (float y : {90.0f, 98.0f}) {
        for (float x = 52; x <= 76; x += 8) Flat(b, Circle(x, y, 1.8f), kSlit);
    }
}

void Sallet(Bitmap& b) {
    // Seen from the side, facing right: the dome, the long tail swept down
    // behind, the slit in front and the face open below it.
    const Shape dome =
        Intersect(Ellipse(68, 66, 36, 38), [](float x, float y) { return y <= 84 && x <= 102; });
    // The first and last points lie inside the dome, which closes the joint between the two.
    const Shape tail = Polygon({36, 58, 30, 80, 6, 104, 16, 110, 44, 92, 62, 84});
    // Unbounded to the right and downward; it is only ever subtracted, so it needs no outer edge.
    const Shape open = [](float x, float y) { return x > 78 && y > 72; };
    Solid(b, Minus(Union(dome, tail), open), Metal(0xB0B4BE));
    // Ends at y 66, leaving a 6-pixel bar of metal above the face opening at 72, and runs a pixel
    // past the dome's trimmed front at x 102.
    Flat(b, Polygon({74, 60, 103, 60, 103, 66, 76, 66}), kSlit);
    Solid(b, Arc(68, 66, 34, 40, -70, 62), Gold(), 2.0f);
    for (float x : {48.0f, 60.0f}) Flat(b, Circle(x, 80, 2), Hex(0x54565E));
}

void GreatHelm(Bitmap& b) {
    Solid(b, RoundedRect(28, 20, 72, 94, 9), Metal(0xBEBEC6));
    Flat(b, Line(30, 24, 98, 24, 2), Hex(0xFFFFFF, 0.35f));
    Flat(b, Union(RoundedRect(34, 52, 24, 6, 2), RoundedRect(70, 52, 24, 6, 2)), kSlit);
    Solid(b, Union(RoundedRect(60, 60, 8, 44, 2), RoundedRect(40, 64, 48, 7, 2)), Gold(), 2.0f);
    for (float y : {80.0f, 88.0f, 96.0f}) Flat(b, Circle(84, y, 1.8f), kSlit);
}

void WingedHelm(Bitmap& b) {
    const Material feathers = Metal(0xC8C8D2);
    for (float side : {-1.0f, 1.0f}) {
        Shape wing =
            Union({Ellipse(26, 56, 7, 24, -22), Ellipse(16, 46, 6, 22, -38), Ellipse(10, 38, 5, 18, -52)});
        // The feathers are laid out for the left side only; reflecting x about 64 gives the right
        // one.
        if (side > 0) wing = Mirrored(wing, 64);
        Solid(b, wing, feathers, 2.0f);
    }
    Solid(b, Dome(64, 84, 38, 46, 84), Metal(0xBABAC4));
    Solid(b, RoundedRect(24, 78, 80, 12, 4), Gold(), 2.5f);
}

void ReedCrown(Bitmap& b) {
    // Reeds around the circlet, the back ones behind it, the front ones before.
    auto reeds = [&](bool front) {
        for (int i = 0; i < 9; ++i) {
            const float a = 6.2832f * static_cast<float>(i) / 9.0f + 0.35f;
            const float x = 64 + 40 * std::sin(a), z = std::cos(a);
            if ((z > 0) != front) continue;
            // Near reeds stand lower and taller. For i = 0, z is about 0.94, so the foot is at y
            // 93.5 and the height 57.6.
            const float foot = 86 + 8 * z, height = (i % 2 ? 34.0f : 52.0f) + 6 * z;
            const float lean = (x - 64) * 0.25f;
            Solid(b, Line(x, foot, x + lean, foot - height, 5), Cloth(0x5C9650), 2.0f);
            Glow(b, Circle(x + lean, foot - height - 3, 5), Hex(0x8CFF96, 0.6f), 5);
            Solid(b, Circle(x + lean, foot - height - 3, 5), Tones(Hex(0xA8FFB0), 0.6f), 1.5f);
        }
    };
    // Painting runs from back to front: whole ring, far reeds, near band, near reeds. Changing the
    // order would put far reeds over the gold.
    Solid(b, Minus(Ellipse(64, 84, 46, 16), Ellipse(64, 82, 40, 11)), Tones(Hex(0xB08A3A), 0.6f), 2.0f);
    reeds(false);
    Solid(b,
          Intersect(Minus(Ellipse(64, 86, 46, 16), Ellipse(64, 80, 40, 11)),
                    [](float, float y) { return y > 80; }),
          Gold(), 2.5f);
    reeds(true);
}

void StormVisor(Bitmap& b) {
    const Material blue = Metal(0x506EC8);
    Solid(b, Polygon({60, 30, 64, 6, 88, 0, 78, 30}), blue, 2.5f);  // the crest, swept back
    for (float side : {-1.0f, 1.0f}) {
        Shape fin = Polygon({30, 78, 10, 36, 20, 40, 34, 62});
        Solid(b, side > 0 ? Mirrored(fin, 64) : fin, Gold(), 2.0f);
    }
    Solid(b, Polygon({28, 98, 26, 52, 42, 28, 86, 28, 102, 52, 100, 98, 64, 112}), blue);
    // The glow goes down before the visor slot of the same shape, so the slot itself stays crisp.
    Glow(b, RoundedRect(32, 60, 64, 10, 4), Hex(0x78DCFF, 0.8f), 6);
    Solid(b, RoundedRect(32, 60, 64, 10, 4), Tones(Hex(0xA8ECFF), 0.8f), 2.0f);
}

// ItemIcon compares these names exactly; a helmet whose name differs gets the plain outline
// instead.
constexpr ItemDrawing kHelmets[] = {
    {"item_helmet_wool_hood", WoolHood},         {"item_helmet_leather_cap", LeatherCap},
    {"item_helmet_iron_skullcap", IronSkullcap}, {"item_helmet_nasal_helm", NasalHelm},
    {"item_helmet_bascinet", Bascinet},          {"item_helmet_sallet", Sallet},
    {"item_helmet_great_helm", GreatHelm},       {"item_helmet_winged_helm", WingedHelm},
    {"item_helmet_reed_crown", ReedCrown},       {"item_helmet_storm_visor", StormVisor},
};

}  // namespace

std::span<const ItemDrawing> HelmetDrawings() { return kHelmets; }

}  // namespace qm::tools
