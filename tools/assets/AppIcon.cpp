/*
 * Paints the game's icon from filled shapes laid over one another in a single bitmap. Later fills
 * cover earlier ones, so the order of calls is the depth order: tile, water, reeds, shield, sword,
 * feather and finally the frame. Positions are plain pixel numbers for a 256-pixel square, so
 * changing `kAppIconSize` alone would not rescale the drawing.
 */
#include "AppIcon.h"

#include <cstdint>

#include "Paint.h"

namespace qm::tools {
namespace {

Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

std::function<Color(float, float)> Vertical(Color top, Color bottom, float from, float to) {
    // `from` and `to` must differ, since their distance divides. With 4 and 252, y = 128 gives 124
    // / 248 = 0.5, an even mix.
    return [=](float, float y) { return Color::Lerp(top, bottom, (y - from) / (to - from)); };
}

// A reed with its brown head, leaning from its foot at (x, 236).
void Reed(Bitmap& b, float x, float lean, float height) {
    // A negative `lean` tips the reed left: x 30, lean -6 and height 92 put the tip at (24, 144).
    const float topX = x + lean, topY = 236.0f - height;
    Fill(b, 0, 0, kAppIconSize, kAppIconSize, Line(x, 236.0f, topX, topY, 4.0f), Hex(0x6FA84A));
    Fill(b, 0, 0, kAppIconSize, kAppIconSize, Line(topX - lean * 0.1f, topY + 8.0f, topX, topY + 30.0f, 9.0f),
         Hex(0x7A4E12));
}

}  // namespace

Bitmap MakeAppIcon() {
    const int n = kAppIconSize;
    Bitmap b(n, n);
    // Kept as a shape because the water tests it too, which holds the water inside the rounded
    // corners.
    const Shape tile = RoundedRect(4, 4, 248, 248, 44);
    FillShaded(b, 0, 0, n, n, tile, Vertical(Hex(0x2A6470), Hex(0x0E2430), 4, 252));
    // The marsh: still water with reeds along it.
    FillShaded(
        b, 0, 0, n, n, [tile](float x, float y) { return tile(x, y) && y > 196.0f + 6.0f * (x / 256.0f); },
        Vertical(Hex(0x3C8C86), Hex(0x1C4E52), 196, 252));
    Reed(b, 30, -6, 92);
    Reed(b, 46, 8, 118);
    Reed(b, 212, 6, 104);
    Reed(b, 226, -8, 80);

    // The shield, steel with a gold rim.
    const Shape shield = Union(RoundedRect(66, 52, 124, 92, 16), Triangle(66, 130, 190, 130, 128, 214));
    Fill(b, 0, 0, n, n, shield, Hex(0xE0A53A));
    // The shield's box drawn in by 8 pixels on each side; what stays uncovered is the gold rim.
    const Shape face = Union(RoundedRect(74, 60, 108, 82, 12), Triangle(74, 128, 182, 128, 128, 202));
    FillShaded(b, 0, 0, n, n, face, Vertical(Hex(0xC7D3E0), Hex(0x5E6E82), 60, 202));

    // The sword, point down, and the quill across it.
    Fill(b, 0, 0, n, n, Line(128, 40, 128, 196, 12), Hex(0xF2F5F9));
    Fill(b, 0, 0, n, n, Line(128, 44, 128, 190, 3), Hex(0x9AA7B8));
    Fill(b, 0, 0, n, n, Line(100, 62, 156, 62, 10), Hex(0xE0A53A));
    Fill(b, 0, 0, n, n, Circle(128, 34, 9), Hex(0xE0A53A));
    const Shape feather = Union(Triangle(78, 186, 150, 104, 166, 122), Triangle(196, 62, 150, 104, 166, 122));
    Fill(b, 0, 0, n, n, feather, Hex(0xFFF6E0));
    Fill(b, 0, 0, n, n, Line(70, 196, 192, 66, 3), Hex(0xB08A52));

    Fill(b, 0, 0, n, n, RoundedFrame(4, 4, 248, 248, 44, 7), Hex(0xE0A53A));
    return b;
}

}  // namespace qm::tools
