/*
 * Turns an equipment sprite name into a finished icon. ItemIcon looks the name up in the four
 * drawing tables and lets the matching function draw on a clear bitmap, with PlainPiece as the
 * fallback. The alpha of the result then becomes a mask for the shadow, which is painted on a
 * second bitmap before the piece is blended over it. ChainLinks lays a mail pattern for drawing
 * functions that want one.
 */
#include <cmath>
#include <string>

#include "Icons.h"
#include "ItemDrawings.h"

namespace qm::tools {
namespace {

// For a piece the drawings do not know yet: its part's plain outline in iron.
void PlainPiece(Bitmap& b, std::string_view sprite) {
    const Material iron = Metal(0x8C8C94);
    if (sprite.find("helmet") != std::string_view::npos) {
        Solid(b, Intersect(Ellipse(64, 86, 40, 48), [](float, float y) { return y <= 86; }), iron);
        Solid(b, RoundedRect(22, 80, 84, 12, 5), iron);
    } else if (sprite.find("armor") != std::string_view::npos) {
        Solid(b, Polygon({38, 26, 90, 26, 102, 38, 92, 104, 36, 104, 26, 38}), iron);
    } else if (sprite.find("pants") != std::string_view::npos) {
        Solid(b,
              Union({RoundedRect(28, 14, 72, 14, 4), RoundedRect(30, 24, 30, 92, 6),
                     RoundedRect(68, 24, 30, 92, 6)}),
              iron);
    } else {
        // Blade and crossguard are laid out upright, then turned by the same angle about the same
        // centre, which keeps them aligned.
        Solid(b, Rotated(Polygon({57, 90, 57, 20, 64, 6, 71, 20, 71, 90}), 64, 64, 45), iron);
        Solid(b, Rotated(RoundedRect(44, 88, 40, 8, 3), 64, 64, 45), iron);
    }
}

}  // namespace

void ChainLinks(Bitmap& b, const Shape& within, Color color) {
    const Shape links = [](float x, float y) {
        const float row = std::floor(y / 6.0f);
        const float shift = static_cast<int>(row) % 2 ? 3.0f : 0.0f;
        // Odd rows are shifted half a cell. Point (10, 8) is in row 1, so its link centre is (12,
        // 9) and d is 5, within the ring's 4 to 10.89.
        const float cx = std::floor((x + shift) / 6.0f) * 6.0f + 3.0f - shift, cy = row * 6.0f + 3.0f;
        const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d >= 2.0f * 2.0f && d <= 3.3f * 3.3f;
    };
    Paint(b, Within(Cover(b.width, b.height, links), Cover(b.width, b.height, within)), color);
}

Bitmap ItemIcon(std::string_view sprite) {
    Bitmap piece(kIconSize, kIconSize);
    bool drawn = false;
    for (auto drawings : {HelmetDrawings(), ArmourDrawings(), TrouserDrawings(), WeaponDrawings()}) {
        for (const ItemDrawing& d : drawings) {
            if (sprite != d.sprite) continue;
            d.draw(piece);
            drawn = true;
        }
    }
    if (!drawn) PlainPiece(piece, sprite);
    // A soft shadow under the piece, so it stands off whatever tile it is shown on.
    Mask shape(kIconSize, kIconSize);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) shape(x, y) = piece.GetPixel(x, y).a;
    Bitmap icon(kIconSize, kIconSize);
    Paint(icon, Blurred(Shifted(shape, 1.5f, 3.5f), 3), Color{0, 0, 0, 0.55f});
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) icon.BlendPixel(x, y, piece.GetPixel(x, y));
    return icon;
}

}  // namespace qm::tools
