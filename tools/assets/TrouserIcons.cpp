// The trousers, seen from the front, after their models in
// tools/models/Trousers.cpp: loose linen, slim leggings, puffed breeches
// with strapped shins, knee plates, mail to the feet, tassets, shin guards
// and pouches, plate with sabatons, glowing fins, a gold-spiked plate.
#include <utility>

#include "ItemDrawings.h"

namespace qm::tools {
namespace {

// The widths are measured from the left leg's middle line at x = 46; `bottom` is the y where the
// legs end.
struct Legs {
    float thigh = 16.0f;  ///< half widths at the top, the knee and the ankle
    float knee = 13.0f;
    float ankle = 11.0f;
    float bottom = 116.0f;
};

// Both legs under the waist band, from the hips to `legs.bottom`.
Shape LegsShape(const Legs& legs) {
    const float knee = 72.0f;
    // `thigh` moves just the outer hip. The inner edge stays at x = 62 down to y = 40, which
    // leaves a 4 pixel slit between the mirrored legs that the ink outlines close.
    const Shape left = Polygon({46 - legs.thigh, 26, 62, 26, 62, 40, 46 + legs.knee, knee, 46 + legs.ankle,
                                legs.bottom, 46 - legs.ankle, legs.bottom, 46 - legs.knee, knee});
    return Symmetric(left, 64);
}

// The legs start at y = 26, so a band lower than 12 stops short of them: a height of 10 ends at y
// = 24, and the outlines of band and legs fill the 2 pixels between.
Shape Waist(float height = 14.0f) { return RoundedRect(28, 14, 72, height, 4); }

// A shape on each leg: `left` drawn about the left leg, mirrored onto the right.
Shape EachLeg(const Shape& left) { return Symmetric(left, 64); }

void LinenTrousers(Bitmap& b) {
    Solid(b, LegsShape({18, 16, 14}), Cloth(0xC8BEA0));
    Flat(b, EachLeg(Union(Line(40, 48, 38, 70, 2), Line(52, 84, 50, 104, 2))), Hex(0x8A8062, 0.8f));
    Solid(b, Waist(), Cloth(0xBAB092));
    Flat(b, Line(64, 16, 64, 40, 2), Hex(0x8A8062));
}

void ClothLeggings(Bitmap& b) {
    Solid(b, LegsShape({16, 11, 8}), Cloth(0x5A6478));
    Solid(b, Waist(10), Cloth(0x4C5668));
}

void LeatherBreeches(Bitmap& b) {
    Solid(b, LegsShape({12, 10, 8, 118}), Hide(0x62402A));
    // The puffs go over the slim legs and the straps over both, so the legs show again below y =
    // 77 as bound shins.
    Solid(b, EachLeg(Ellipse(44, 50, 19, 27)), Hide(0x734C2A));
    for (float y : {88.0f, 104.0f}) Solid(b, EachLeg(RoundedRect(33, y, 26, 6, 2)), Hide(0x46301C), 1.5f);
    Solid(b, Waist(9), Hide(0x46301C), 2.0f);
    Solid(b, RoundedRect(58, 13, 12, 11, 2), Steel(), 1.5f);
}

void ReinforcedLeggings(Bitmap& b) {
    Solid(b, LegsShape({16, 12, 9}), Hide(0x5F4632));
    Solid(b, EachLeg(RoundedRect(34, 44, 26, 6, 2)), Hide(0x3C2C1E), 1.5f);
    // Spans y = 64 to 82, around the knee that LegsShape puts at y = 72; a change there has to be
    // followed here.
    Solid(b, EachLeg(RoundedRect(35, 64, 22, 18, 4)), Steel(), 2.0f);
    Solid(b, Waist(10), Hide(0x3C2C1E), 2.0f);
}

void ChainChausses(Bitmap& b) {
    // Kept in a variable because the body and the links must be given the same outline.
    const Shape legs = LegsShape({16, 12, 10, 122});
    Solid(b, legs, Metal(0x96989E));
    ChainLinks(b, legs, Hex(0x4A4C54, 0.75f));
    Solid(b, Waist(10), Hide(0x50382A), 2.0f);
}

void ScaleTassets(Bitmap& b) {
    Solid(b, LegsShape({15, 11, 8}), Cloth(0x464C46));
    Solid(b, Waist(10), Hide(0x50382A), 2.0f);
    // The lower row is drawn first so the upper one laps over it: row 1 covers y = 41 to 61 and
    // row 0 y = 24 to 44, an overlap of 3 pixels before the tilt.
    for (int row = 1; row >= 0; --row) {
        const float y = 24.0f + 17.0f * static_cast<float>(row);
        Solid(b, EachLeg(Rotated(RoundedRect(28, y, 28, 20, 4), 42, y + 10, -6)), Metal(0x788C78), 2.0f);
    }
}

void RangerGreaves(Bitmap& b) {
    Solid(b, LegsShape({15, 11, 8}), Cloth(0x3C643C));
    Solid(b, EachLeg(RoundedRect(37, 74, 18, 32, 4)), Hide(0x6E4C2C), 2.0f);
    // The boots start at y = 102, above the shin guards' end at 106, and are drawn later so they
    // overlap them.
    Solid(b, EachLeg(Polygon({33, 102, 59, 102, 62, 118, 30, 118})), Hide(0x60422A), 2.0f);
    Solid(b, Waist(10), Hide(0x5A3E24), 2.0f);
    Solid(b, EachLeg(RoundedRect(18, 20, 12, 16, 3)), Hide(0x6E4C2C), 2.0f);
}

void PlateGreaves(Bitmap& b) {
    const Material plate = Metal(0xC4C6CE);
    // The feet come before the legs, which end at y = 114 and hide the tops of the ellipses that
    // begin at y = 111.
    Solid(b, EachLeg(Ellipse(44, 118, 14, 7)), plate, 2.5f);
    Solid(b, LegsShape({16, 13, 10, 114}), plate);
    Solid(b, EachLeg(Circle(46, 72, 11)), plate, 2.0f);
    Solid(b, EachLeg(Circle(46, 72, 3.2f)), Gold(), 1.2f);
    Solid(b, Waist(12), plate, 2.0f);
}

void WindrunnerLeggings(Bitmap& b) {
    // Lower pair first, then the upper. Both precede the legs, so the legs and their outline lap
    // over the roots of the fins.
    for (auto [top, tip] : {std::pair{84.0f, 98.0f}, {44.0f, 56.0f}}) {
        const Shape fin = EachLeg(Polygon({34, top, 14, tip - 24, 22, tip, 36, top + 18}));
        Glow(b, fin, Hex(0x96E6FF, 0.7f), 5);
        Solid(b, fin, Tones(Hex(0xB4F0FF), 0.6f), 1.8f);
    }
    Solid(b, LegsShape({15, 11, 8}), Cloth(0xAAD2E6));
    Solid(b, Waist(10), Cloth(0x8CBED6));
}

void MarshstriderGreaves(Bitmap& b) {
    const Material green = Metal(0x46785A);
    Solid(b, LegsShape({16, 13, 10, 116}), green);
    Solid(b, EachLeg(Polygon({40, 76, 46, 52, 52, 76})), Gold(), 2.0f);
    Solid(b, Waist(12), green, 2.0f);
    Solid(b, Polygon({50, 24, 78, 24, 74, 60, 54, 60}), Metal(0x528466), 2.5f);
    // The glow has to follow the front plate, which would otherwise paint over it, and come before
    // the gem, which should stay crisp on top.
    Glow(b, Circle(64, 34, 6), Hex(0x50FFA0, 0.8f), 6);
    Solid(b, Circle(64, 34, 5.5f), Tones(Hex(0x8CFFC0), 0.8f), 1.8f);
}

// Pairs an item's name with its drawing. The functions above have internal linkage and are reached
// through this table, so a new drawing needs a row here.
constexpr ItemDrawing kTrousers[] = {
    {"item_pants_linen_trousers", LinenTrousers},
    {"item_pants_cloth_leggings", ClothLeggings},
    {"item_pants_leather_breeches", LeatherBreeches},
    {"item_pants_reinforced_leggings", ReinforcedLeggings},
    {"item_pants_chain_chausses", ChainChausses},
    {"item_pants_scale_tassets", ScaleTassets},
    {"item_pants_ranger_greaves", RangerGreaves},
    {"item_pants_plate_greaves", PlateGreaves},
    {"item_pants_windrunner_leggings", WindrunnerLeggings},
    {"item_pants_marshstrider_greaves", MarshstriderGreaves},
};

}  // namespace

// The span points into a table with static storage, so callers may keep it.
std::span<const ItemDrawing> TrouserDrawings() { return kTrousers; }

}  // namespace qm::tools
