// The weapons, laid across the tile from the lower left (the hand) to the
// upper right (the point), after their models in tools/models/Weapons.cpp.
// Each is drawn upright — the point up, x = 64 its middle — and turned by
// 45 degrees; the longer the model, the more of the diagonal it takes.
#include <algorithm>
#include <vector>

#include "ItemDrawings.h"

namespace qm::tools {
namespace {

constexpr float kTurn = 45.0f;
// Every weapon is drawn a little broader than its model, so a blade still
// reads at the smallest size an icon is shown.
constexpr float kBroader = 1.3f;

// The weapon being drawn: its picture, how much it is enlarged about the
// middle and where it is moved to. A first pass only measures (`box` set),
// so the second can fit the weapon to its tile.
struct Drawing {
    struct Box {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    };

    Bitmap& b;
    float size = 1.0f;
    float dx = 0.0f, dy = 0.0f;
    Box* box = nullptr;

    Shape Placed(const Shape& upright) const {
        const float across = size * kBroader, along = size;
        const Shape grown = [upright, across, along](float x, float y) {
            return upright(64 + (x - 64) / across, 64 + (y - 64) / along);
        };
        return Moved(Rotated(grown, 64, 64, kTurn), dx, dy);
    }
    /// An upright part, enlarged and turned onto the diagonal.
    void Part(const Shape& upright, const Material& m, float outline = 2.5f) const {
        if (box) return Measure(Placed(upright));
        Solid(b, Placed(upright), m, outline);
    }
    /// A glowing part (a rune, a gem's light).
    void Shine(const Shape& upright, Color color, int glow) const {
        if (box) return Measure(Placed(upright));
        const Shape turned = Placed(upright);
        Glow(b, turned, color, glow);
        Flat(b, turned, Tint(color, 0.5f));
    }
    /// Light around a part, drawn beneath it.
    void Halo(const Shape& upright, Color color, int glow) const {
        if (!box) Glow(b, Placed(upright), color, glow);
    }

private:
    void Measure(const Shape& placed) const {
        for (int y = -64; y < 192; ++y) {
            for (int x = -64; x < 192; ++x) {
                if (!placed(static_cast<float>(x), static_cast<float>(y))) continue;
                box->x0 = std::min(box->x0, static_cast<float>(x));
                box->x1 = std::max(box->x1, static_cast<float>(x + 1));
                box->y0 = std::min(box->y0, static_cast<float>(y));
                box->y1 = std::max(box->y1, static_cast<float>(y + 1));
            }
        }
    }
};

// Draws a weapon at `Size` (short weapons larger, so a dagger fills its tile
// too), made smaller where it would not fit inside the tile and centred.
template <void (*Draw)(const Drawing&), float Size>
void Fitted(Bitmap& b) {
    constexpr float kRoom = 112.0f;  // pixels of the tile a weapon may take, outline and shadow aside
    Drawing::Box box;
    Draw(Drawing{b, Size, 0.0f, 0.0f, &box});
    if (box.x1 <= box.x0) return;
    const float fit = std::min({1.0f, kRoom / (box.x1 - box.x0), kRoom / (box.y1 - box.y0)});
    const float cx = (box.x0 + box.x1) * 0.5f - 64.0f, cy = (box.y0 + box.y1) * 0.5f - 64.0f;
    Draw(Drawing{b, Size * fit, -cx * fit, -cy * fit, nullptr});
}

// A two-edged blade from the guard at `base` up to its point at `tip`.
Shape Blade(float base, float tip, float half) {
    const float shoulder = tip + half * 2.2f;
    return Polygon({64 - half, base, 64 - half, shoulder, 64, tip, 64 + half, shoulder, 64 + half, base});
}
Shape Grip(float top, float bottom, float half = 4.0f) {
    return RoundedRect(64 - half, top, half * 2, bottom - top, 3);
}
Shape Guard(float y, float half, float height = 8.0f) {
    return RoundedRect(64 - half, y, half * 2, height, 3);
}

const Material kWrap = Hide(0x463020);

void ShortSword(const Drawing& d) {
    d.Part(Grip(92, 114), kWrap);
    d.Part(Circle(64, 118, 7), Steel());
    d.Part(Guard(86, 18), Steel());
    d.Part(Blade(86, 18, 7), Steel());
    d.Part(Line(64, 80, 64, 34, 2.5f), Metal(0x80868E), 0.0f);
}

void HandAxe(const Drawing& d) {
    d.Part(Grip(26, 118), Wood());
    d.Part(RoundedRect(50, 28, 14, 14, 3), Metal(0x8C8C96));
    d.Part(Union(Polygon({64, 26, 84, 20, 84, 54, 64, 46}), Ellipse(86, 37, 8, 20)), Metal(0x9696A0));
}

void Dagger(const Drawing& d) {
    d.Part(Grip(94, 114), kWrap);
    d.Part(Circle(64, 116, 5), Steel(), 2.0f);
    d.Part(Guard(88, 15, 7), Steel());
    d.Part(Blade(88, 36, 8), Metal(0xC8C8D2));
}

void Mace(const Drawing& d) {
    d.Part(Grip(36, 120), Wood());
    d.Part(Grip(100, 120, 4.5f), kWrap);
    // Flanges stand out of the ball on every side.
    for (float turn : {0.0f, 60.0f, 120.0f, 180.0f, 240.0f, 300.0f})
        d.Part(Rotated(Polygon({58, 28, 64, 8, 70, 28}), 64, 32, turn), Metal(0x7C7C86), 2.0f);
    d.Part(Circle(64, 32, 16), Metal(0x6E6E76));
}

void LongSword(const Drawing& d) {
    d.Part(Grip(100, 128), kWrap);
    d.Part(Circle(64, 132, 7.5f), Steel());
    d.Part(Guard(94, 26, 9), Steel());
    d.Part(Blade(94, -6, 7), Metal(0xC8CAD2));
    d.Part(Line(64, 88, 64, 18, 2.5f), Metal(0x8A9098), 0.0f);
}

void BeardedAxe(const Drawing& d) {
    d.Part(Grip(6, 134), Wood());
    d.Part(RoundedRect(50, 12, 14, 12, 3), Metal(0x787882));
    d.Part(Polygon({64, 8, 82, 4, 96, 12, 100, 34, 94, 58, 84, 70, 76, 58, 64, 40}), Metal(0x8A8A94));
}

void Rapier(const Drawing& d) {
    d.Part(Blade(96, -12, 3), Metal(0xDCDCE6), 2.0f);
    d.Part(Grip(100, 122, 3.5f), kWrap);
    d.Part(Arc(64, 110, 15, 19, 60, 180), Gold(), 2.0f);  // the knuckle bow
    d.Part(Intersect(Ellipse(64, 102, 21, 15), [](float, float y) { return y <= 102; }), Gold());
    d.Part(Circle(64, 126, 6), Gold(), 2.0f);
}

void WarHammer(const Drawing& d) {
    d.Part(Grip(14, 132), Wood());
    d.Part(Polygon({58, 14, 64, -4, 70, 14}), Metal(0x5A5A62), 2.0f);
    d.Part(Polygon({68, 18, 100, 26, 68, 34}), Metal(0x5A5A62), 2.0f);
    d.Part(RoundedRect(36, 12, 32, 26, 4), Metal(0x5A5A62));
}

void Glaive(const Drawing& d) {
    d.Part(Grip(14, 150, 4.0f), Wood());
    d.Part(Grip(120, 150, 4.5f), kWrap);
    // A long single edge curving back to its point, with a hook on its back.
    d.Part(Polygon({57, 14, 74, 14, 82, -8, 80, -30, 68, -52, 64, -30, 58, -20, 48, -24, 56, -8}),
           Metal(0xA8A8B2));
    d.Part(RoundedRect(56, 10, 16, 10, 2), Metal(0x7C7C86), 2.0f);
}

void Claymore(const Drawing& d) {
    d.Part(Grip(100, 134, 4.5f), kWrap);
    d.Part(Circle(64, 138, 8.5f), Steel());
    d.Part(Symmetric(Polygon({34, 92, 24, 78, 30, 76, 40, 92}), 64), Steel(), 2.0f);  // quillons
    d.Part(Guard(90, 32, 10), Steel());
    d.Part(Blade(90, -14, 10), Metal(0xD2D4DC));
    d.Part(Line(64, 84, 64, 14, 3), Metal(0x8A9098), 0.0f);
}

void Bloodreaver(const Drawing& d) {
    d.Part(Grip(94, 126), Hide(0x321818));
    d.Part(Guard(88, 19), Metal(0x5A1A1A));
    std::vector<Shape> teeth;
    for (int i = 0; i < 5; ++i) {
        const float y = 74.0f - 12.0f * static_cast<float>(i);
        teeth.push_back(Polygon({76, y, 84, y - 4, 76, y - 10}));
    }
    d.Part(Union(Blade(88, -4, 12), Union(std::move(teeth))), Metal(0x962020));
    d.Shine(Line(64, 80, 64, 18, 3), Hex(0xFF2828, 0.9f), 4);
}

void Fangblade(const Drawing& d) {
    d.Part(Grip(98, 120), Hide(0x28221E));
    d.Part(Guard(90, 16), Gold(), 2.0f);
    // The blade bends further out toward its point, as a fang does.
    std::vector<float> p;
    const int steps = 10;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        p.push_back(58 + 16 * t * t);
        p.push_back(90 - 88 * t);
    }
    for (int i = steps - 1; i >= 0; --i) {
        const float t = static_cast<float>(i) / steps;
        p.push_back(70 - 12 * t + 16 * t * t);
        p.push_back(90 - 88 * t);
    }
    d.Part(Polygon(std::move(p)), Metal(0xE0E0C4));
    const Shape gem = Circle(64, 94, 5);
    d.Halo(gem, Hex(0xFAE678, 0.9f), 5);
    d.Part(gem, Tones(Hex(0xFFF0A0), 0.8f), 1.5f);
}

void ThunderMaul(const Drawing& d) {
    d.Part(Grip(34, 136), Metal(0x3C4258));
    d.Part(Polygon({58, 6, 64, -14, 70, 6}), Metal(0x506EC8), 2.0f);
    d.Part(RoundedRect(30, 4, 68, 36, 8), Metal(0x506EC8));
    for (float x : {40.0f, 84.0f}) d.Shine(RoundedRect(x - 2.5f, 5, 5, 34, 2), Hex(0x78C8FF, 0.9f), 4);
}

void MarshKingsBlade(const Drawing& d) {
    d.Part(Grip(102, 128), Hide(0x283C2C));
    d.Part(Circle(64, 132, 7.5f), Tones(Hex(0x8CFFC0), 0.7f));
    d.Halo(Circle(64, 132, 7.5f), Hex(0x5AFFAA, 0.6f), 5);
    d.Part(Symmetric(Polygon({40, 96, 42, 76, 50, 96}), 64), Gold(), 2.0f);
    d.Part(Guard(94, 25, 9), Gold());
    d.Part(Blade(94, -10, 8), Metal(0xE6DCB4));
    d.Shine(Line(64, 88, 64, 12, 2.5f), Hex(0x5AFFAA, 0.8f), 2);
}

constexpr ItemDrawing kWeapons[] = {
    {"item_weapon_short_sword", Fitted<ShortSword, 1.2f>},
    {"item_weapon_hand_axe", Fitted<HandAxe, 1.2f>},
    {"item_weapon_dagger", Fitted<Dagger, 1.45f>},
    {"item_weapon_mace", Fitted<Mace, 1.15f>},
    {"item_weapon_long_sword", Fitted<LongSword, 1.0f>},
    {"item_weapon_bearded_axe", Fitted<BeardedAxe, 1.0f>},
    {"item_weapon_rapier", Fitted<Rapier, 1.0f>},
    {"item_weapon_war_hammer", Fitted<WarHammer, 1.0f>},
    {"item_weapon_glaive", Fitted<Glaive, 0.92f>},
    {"item_weapon_claymore", Fitted<Claymore, 0.95f>},
    {"item_weapon_bloodreaver", Fitted<Bloodreaver, 1.0f>},
    {"item_weapon_fangblade", Fitted<Fangblade, 1.1f>},
    {"item_weapon_thunder_maul", Fitted<ThunderMaul, 0.95f>},
    {"item_weapon_marsh_kings_blade", Fitted<MarshKingsBlade, 1.0f>},
};

}  // namespace

std::span<const ItemDrawing> WeaponDrawings() { return kWeapons; }

}  // namespace qm::tools
