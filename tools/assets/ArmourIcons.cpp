// The armours, seen from the front, after their models in
// tools/models/Armours.cpp: quilting, a laced vest, studs, mail with a hem,
// stepped scales, rivets, splints, a smooth cuirass, leaf pauldrons and a
// high collar, a spiked coat to the knees.
#include <vector>

#include "ItemDrawings.h"

namespace qm::tools {
namespace {

// The torso from the shoulders to the hips, `grow` wider than the bare body.
Shape Torso(float grow = 1.0f, float bottom = 104.0f) {
    // Scales x about the centre line at 64, so both sides grow alike: with `grow` 1.04, 38 becomes
    // 64 - 26 * 1.04 = 36.96. Heights and the neck opening stay fixed, and `bottom` moves only the
    // hem.
    auto x = [grow](float v) { return 64.0f + (v - 64.0f) * grow; };
    return Minus(Polygon({x(38), 26, x(90), 26, x(102), 38, x(97), 70, x(92), bottom, x(36), bottom, x(31),
                          70, x(26), 38}),
                 Ellipse(64, 24, 14, 8));
}

// Only the left sleeve is spelled out; `Symmetric` supplies the right one about x = 64. A `length`
// of 18 puts the cuff at y 60 to 62.
Shape Sleeves(float length) {
    return Symmetric(Polygon({28, 34, 14, 42, 12, 42 + length, 26, 44 + length, 31, 52}), 64);
}

// `y` is the centre height of the pair, which lets SplintMail stack two pairs as overlapping
// plates.
Shape Pauldrons(float rx, float ry, float y = 38.0f) { return Symmetric(Ellipse(30, y, rx, ry, -14), 64); }

// Rows of overlapping scales from `top`, each `rows` of `height`, the
// lowest drawn first so the upper ones lie over them.
void Scales(Bitmap& b, float top, int rows, float height, float halfWidth, float narrowing,
            const Material& m) {
    for (int row = rows - 1; row >= 0; --row) {
        const float y = top + height * static_cast<float>(row);
        // A positive `narrowing` draws the lower rows in toward a waist; a negative one flares
        // them like a skirt. With 40 and -2.5, the half widths run 40, 42.5, 45.
        const float half = halfWidth - narrowing * static_cast<float>(row);
        std::vector<Shape> scales;
        // Scales are 13 wide on a step of 11, so neighbours overlap by 2. A half width of 34 gives
        // centres at 36, 47, 58, 69, 80 and 91.
        for (float x = 64 - half + 6; x <= 64 + half - 5; x += 11)
            scales.push_back(Ellipse(x, y + height * 0.55f, 6.5f, height * 0.62f));
        // This strip closes the notches between the rounded tops. The scales themselves reach
        // about 1.17 of `height` below `y`, so each row hangs a little over the next one down.
        scales.push_back(RoundedRect(64 - half, y, half * 2, height * 0.5f, 3));
        Solid(b, Union(std::move(scales)), m, 2.0f);
    }
}

void PaddedJacket(Bitmap& b) {
    Solid(b, Sleeves(18), Cloth(0x9A8868));
    Solid(b, Torso(), Cloth(0xAA9678));
    for (float y : {50.0f, 66.0f, 82.0f}) Flat(b, Line(34, y, 94, y, 2.5f), Hex(0x6E5E46));
    Flat(b, Line(64, 32, 64, 102, 2.5f), Hex(0x6E5E46));
    // The collar's hole shares its centre and width with the neck opening cut by `Torso`, so the
    // two must move together.
    Solid(b, Minus(Ellipse(64, 25, 20, 10), Ellipse(64, 24, 14, 7)), Cloth(0x968262), 2.0f);
}

void LeatherVest(Bitmap& b) {
    Solid(b, Minus(Torso(0.92f), Symmetric(Ellipse(27, 44, 8, 16), 64)), Hide(0x7D522E));
    Solid(b, RoundedRect(57, 26, 14, 72, 3), Cloth(0xCDC4B2), 2.0f);
    // Five crosses, at y 36 to 80; the last ends at 86, just above the belt at 90.
    for (float y = 36; y < 90; y += 11)
        Flat(b, Union(Line(56, y, 72, y + 6, 1.6f), Line(72, y, 56, y + 6, 1.6f)), Hex(0x5A3A1E));
    Solid(b, RoundedRect(34, 90, 60, 10, 3), Hide(0x50341E), 2.0f);
    Solid(b, RoundedRect(58, 88, 12, 14, 2), Steel(), 1.5f);
}

void StuddedLeather(Bitmap& b) {
    Solid(b, Torso(), Hide(0x69462A));
    // Columns run from x 46 to 82, which centres the studs on 64.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            Solid(b, Circle(46 + 12.0f * static_cast<float>(col), 50 + 14.0f * static_cast<float>(row), 3.6f),
                  Steel(), 1.5f);
    Solid(b, Pauldrons(17, 13), Hide(0x5F3E24));
}

void ChainShirt(Bitmap& b) {
    // Sleeves, body and hem are joined before painting, so no outline separates them and
    // `ChainLinks` receives the whole shirt as one shape.
    const Shape shirt = Union({Sleeves(22), Torso(), Polygon({36, 100, 92, 100, 98, 120, 30, 120})});
    Solid(b, shirt, Metal(0x96989E));
    ChainLinks(b, shirt, Hex(0x4A4C54, 0.75f));
    Flat(b, Minus(Ellipse(64, 25, 18, 9), Ellipse(64, 24, 14, 7)), Hex(0x5A5C64));
}

void ScaleMail(Bitmap& b) {
    Solid(b, Torso(1.0f, 118), Cloth(0x3A4A3A), 2.5f);
    // The skirt rows go on before the body rows. The lowest body row starts at y 80 and its scales
    // reach about 95, covering the skirt's top edge at 90.
    Scales(b, 90, 2, 14, 34, 0, Metal(0x687C68));
    Scales(b, 28, 5, 13, 38, 1.2f, Metal(0x788C78));
    Solid(b, Pauldrons(18, 13), Metal(0x788C78));
}

void Brigandine(Bitmap& b) {
    Solid(b, Torso(1.04f), Cloth(0x6E2828));
    // Four rows from y 44 to 77 keep the rivets clear of the belt at 90.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
            Solid(b, Circle(42 + 11.0f * static_cast<float>(col), 44 + 11.0f * static_cast<float>(row), 2.6f),
                  Gold(), 1.2f);
    Solid(b, RoundedRect(32, 90, 64, 10, 3), Hide(0x461E1A), 2.0f);
    Solid(b, RoundedRect(58, 88, 12, 14, 2), Gold(), 1.5f);
    Solid(b, Pauldrons(22, 17), Steel());
}

void SplintMail(Bitmap& b) {
    Solid(b, Torso(), Hide(0x463224));
    // Splints are 7 wide on a step of 9, so 2 pixels of hide show between them.
    for (int i = 0; i < 7; ++i)
        Solid(b, RoundedRect(33 + 9.0f * static_cast<float>(i), 38, 7, 54, 2), Metal(0xA0A0A8), 1.8f);
    // The lower pair comes first so that the upper plates lie over it.
    Solid(b, Pauldrons(21, 10, 42), Metal(0x8C8C94));
    Solid(b, Pauldrons(21, 10, 33), Metal(0xA0A0A8));
}

void PlateCuirass(Bitmap& b) {
    const Material plate = Metal(0xC4C6CE);
    // The skirt begins at y 108, exactly where the torso is told to end; change both together or a
    // gap opens.
    Solid(b, Polygon({36, 108, 92, 108, 96, 122, 32, 122}), plate, 2.5f);
    Solid(b, Torso(1.05f, 108), plate);
    Flat(b, Line(64, 34, 64, 86, 3), Hex(0xFFFFFF, 0.45f));
    Solid(b, RoundedRect(32, 90, 64, 6, 2), Gold(), 1.5f);
    Solid(b, Minus(Ellipse(64, 24, 22, 11), Ellipse(64, 22, 14, 7)), plate, 2.0f);
    Solid(b, Pauldrons(24, 20, 40), plate);
}

void MarshwardenPlate(Bitmap& b) {
    const Material green = Metal(0x46785A);
    Solid(b, Polygon({34, 100, 94, 100, 102, 122, 26, 122}), green, 2.5f);
    Solid(b, Torso(1.06f), green);
    Solid(b, Polygon({44, 30, 84, 30, 80, 12, 48, 12}), green, 2.5f);  // the high collar
    Solid(b, RoundedRect(30, 66, 68, 6, 2), Gold(), 1.5f);
    Solid(b, Symmetric(Ellipse(26, 36, 28, 10, -25), 64), Metal(0x528466));  // leaf pauldrons
    Flat(b, Symmetric(Line(8, 46, 44, 28, 1.5f), 64), Hex(0x2A4A36));
    // The glow is painted before the gem so that it shows only as a halo around it.
    Glow(b, Circle(64, 52, 8), Hex(0x50FFA0, 0.8f), 7);
    Solid(b, Circle(64, 52, 7), Tones(Hex(0x8CFFC0), 0.8f), 2.0f);
}

void DrakescaleHauberk(Bitmap& b) {
    Solid(b, Polygon({30, 96, 98, 96, 106, 124, 22, 124}), Cloth(0x3A1410), 2.5f);
    // The negative narrowing widens these rows downward to follow the flared cloth behind them.
    Scales(b, 94, 3, 11, 40, -2.5f, Metal(0x80221A));
    Scales(b, 28, 5, 13, 40, 0.5f, Metal(0x96281E));
    for (float side : {-1.0f, 1.0f}) {
        for (int k = 0; k < 3; ++k) {
            // Written for the left shoulder, with tips at x 14, 20 and 26; the right side mirrors
            // it about 64. The pauldrons are painted afterwards and hide the spikes' feet.
            const Shape spike =
                Polygon({22.0f + 6 * static_cast<float>(k), 34, 14.0f + 6 * static_cast<float>(k), 8,
                         30.0f + 6 * static_cast<float>(k), 30});
            Solid(b, side > 0 ? Mirrored(spike, 64) : spike, Tones(Hex(0xE6D2AA), 0.4f), 1.8f);
        }
    }
    Solid(b, Pauldrons(18, 13), Metal(0x96281E));
    for (float side : {-1.0f, 1.0f}) {
        const Shape slash = Polygon({56, 46, 60, 46, 54, 76, 50, 76});
        const Shape shown = side > 0 ? Mirrored(slash, 64) : slash;
        Glow(b, shown, Hex(0xFF7828, 0.8f), 5);
        Flat(b, shown, Hex(0xFFC070));
    }
}

// Pairs each item's name with the function that paints it. A new armour needs a row here, or
// `ArmourDrawings` will not list it.
constexpr ItemDrawing kArmours[] = {
    {"item_armor_padded_jacket", PaddedJacket},
    {"item_armor_leather_vest", LeatherVest},
    {"item_armor_studded_leather", StuddedLeather},
    {"item_armor_chain_shirt", ChainShirt},
    {"item_armor_scale_mail", ScaleMail},
    {"item_armor_brigandine", Brigandine},
    {"item_armor_splint_mail", SplintMail},
    {"item_armor_plate_cuirass", PlateCuirass},
    {"item_armor_marshwarden_plate", MarshwardenPlate},
    {"item_armor_drakescale_hauberk", DrakescaleHauberk},
};

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run.
std::span<const ItemDrawing> ArmourDrawings() { return kArmours; }

}  // namespace qm::tools
