// Spells are round medallions (they sit in the round spell buttons);
// upgrades are square badges with a green arrow, so a level-up card tells
// the two kinds apart at a glance.
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "Figures.h"
#include "Icons.h"
#include "Style.h"

namespace qm::tools {
namespace {

constexpr float C = kIconSize * 0.5f;  // the centre
constexpr float kDisc = 60.0f;         // the medallion's radius; the cooldown shade matches it

using Draw = void (*)(Bitmap&, const Material&);

// One row of the icon tables. The base is painted from ground before draw runs, and draw receives
// ink as a ready Material, so a symbol function only adds its shapes on top.
struct Look {
    const char* name;
    std::uint32_t ground;  ///< the medallion's or badge's colour
    std::uint32_t ink;     ///< the symbol's colour
    Draw draw;
};

// Painted back to front: the ink disc goes first and the shaded disc on it is 2.5 smaller, which
// leaves the ink showing as a rim. The two thin rings then lie over the shaded face.
Bitmap Medallion(Color hue) {
    Bitmap b(kIconSize, kIconSize);
    const int n = kIconSize;
    Fill(b, 0, 0, n, n, Circle(C, C, kDisc), Hex(palette::kInk));
    // The blend is the distance from (50, 42) divided by 86, so the lightest point sits up and
    // left of the centre and a pixel 43 away is halfway to the dark shade.
    FillShaded(b, 0, 0, n, n, Circle(C, C, kDisc - 2.5f), [hue](float x, float y) {
        return Color::Lerp(Tint(hue, 0.22f), Shade(hue, 0.3f), std::hypot(x - 50.0f, y - 42.0f) / 86.0f);
    });
    Fill(b, 0, 0, n, n, Ring(C, C, kDisc - 7.0f, kDisc - 5.5f), Shade(hue, 0.45f) * Color{1, 1, 1, 0.8f});
    // The test x + y < 118 cuts the ring along a diagonal and keeps its upper left part, the side
    // the gradient lights: (30, 40) passes, (90, 90) does not.
    Fill(b, 0, 0, n, n,
         Intersect(Ring(C, C, kDisc - 5.0f, kDisc - 2.5f), [](float x, float y) { return x + y < 118; }),
         Tint(hue, 0.6f) * Color{1, 1, 1, 0.5f});
    return b;
}

// The medallion's glassy gleam over its upper half, drawn last.
void Gleam(Bitmap& b) {
    // The second cover, a disc 4 smaller than the medallion, keeps the tilted ellipse from
    // spilling over the rim.
    Paint(b,
          Within(Cover(kIconSize, kIconSize, Ellipse(C - 6, C - 30, 44, 22, -12)),
                 Cover(kIconSize, kIconSize, Circle(C, C, kDisc - 4))),
          Color{1, 1, 1, 0.09f});
}

// The nested boxes share their numbers: the frame starts at 7 and is 6 wide, so it ends at 13,
// where the face begins. Moving one means moving the others, or a gap opens between them.
Bitmap Badge(Color hue) {
    Bitmap b(kIconSize, kIconSize);
    const int n = kIconSize;
    Fill(b, 0, 0, n, n, RoundedRect(5, 5, 118, 118, 20), Hex(palette::kInk));
    FillShaded(b, 0, 0, n, n, RoundedFrame(7, 7, 114, 114, 18, 6),
               Vertical(Hex(0xF0C888), Hex(0x553816), 7, 121));
    FillShaded(b, 0, 0, n, n, RoundedRect(13, 13, 102, 102, 13), [hue](float x, float y) {
        return Color::Lerp(Tint(hue, 0.18f), Shade(hue, 0.32f), std::hypot(x - 46.0f, y - 40.0f) / 100.0f);
    });
    // A thin translucent ink line on the face's edge separates it from the frame.
    Fill(b, 0, 0, n, n, RoundedFrame(13, 13, 102, 102, 13, 1.5f), Hex(palette::kInk, 0.6f));
    return b;
}

// The upgrades' mark: a green arrow pointing up in the lower right corner.
void UpArrow(Bitmap& b) {
    // The disc reaches 101 + 17 = 118, past the face's edge at 115 and onto the frame. It is drawn
    // after the symbol and covers whatever the symbol has in that corner.
    Solid(b, Circle(101, 101, 17), Tones(Hex(0x2E5A1C)), 2.5f);
    // Y grows downwards, so going from 114 to 86 points up.
    Solid(b, ArrowShape(101, 114, 101, 86, 8, 10), Tones(Hex(0x9CE86A), 0.3f), 2.0f);
}

// ---- the symbols ----

void StunShot(Bitmap& b, const Material& m) {
    // The glow goes first so that the bolt lies over it; in these functions later calls paint over
    // earlier ones.
    Glow(b, Circle(C, C, 30), Hex(0xFFE066, 0.35f), 10);
    Solid(b, Polygon({74, 16, 38, 70, 60, 70, 48, 112, 92, 52, 68, 52, 84, 16}), m, 3.0f);
    Solid(b, Star(34, 36, 3.5f, 10, 5), m, 2.0f);
    Solid(b, Star(98, 90, 3.5f, 9, 5), m, 2.0f);
}

// The streaks run at 45 degrees, and 0.7 is close to the cosine of that angle, so len is nearly
// the true length: 22 takes the first streak from (30, 92) to (45.4, 76.6).
void IceBall(Bitmap& b, const Material& m) {
    // Frost streaming behind the ball as it flies to the upper right.
    for (auto [x, y, len] : {std::tuple{30.0f, 92.0f, 22.0f}, {44.0f, 104.0f, 16.0f}, {22.0f, 76.0f, 14.0f}})
        Solid(b, Line(x, y, x + len * 0.7f, y - len * 0.7f, 6), Tones(Tint(m.base, 0.1f), 0.2f), 2.0f);
    Glow(b, Circle(72, 56, 30), Hex(0xBDEEFF, 0.35f), 8);
    Solid(b, Circle(72, 56, 30), m, 3.0f);
    // Facets: a crystal's lit faces and the darker one below.
    Flat(b, Polygon({72, 30, 94, 44, 86, 60, 66, 56, 56, 40}), Tint(m.light, 0.5f) * Color{1, 1, 1, 0.6f});
    Flat(b, Polygon({66, 56, 86, 60, 80, 80, 60, 78}), Shade(m.base, 0.8f) * Color{1, 1, 1, 0.6f});
    // The white edges meet at (66, 56), a corner both facets share, so these points have to move
    // together with the polygons.
    Flat(b, Union(Line(66, 56, 56, 40, 1.5f), Line(66, 56, 60, 78, 1.5f)), Hex(0xFFFFFF, 0.6f));
}

void BloodySphere(Bitmap& b, const Material& m) {
    // The drops are joined to the ball before Solid, so the whole is rendered as one body without
    // seams where they hang from it.
    Solid(b, Union({Circle(C, 54, 32), Drop(46, 74, 7), Drop(74, 80, 8), Drop(C, 86, 6)}), m, 3.0f);
    Flat(b, Ellipse(54, 40, 10, 6, -30), Color{1, 1, 1, 0.45f});
}

void PowerWave(Bitmap& b, const Material& m) {
    Solid(b, Circle(34, C, 13), m, 3.0f);
    for (int i = 0; i < 3; ++i) {
        // Inner radii 24, 39 and 54; with bands 7 wide, that leaves gaps of 8 between them.
        const float r = 24.0f + 15.0f * static_cast<float>(i);
        Solid(b, Arc(34, C, r, r + 7, 45, 135), m, 2.5f);
    }
}

void Jerk(Bitmap& b, const Material& m) {
    // The middle streak starts further left, at 12 instead of 20. The float comparison is exact
    // because y is copied from the same literal.
    for (float y : {46.0f, 64.0f, 82.0f}) Solid(b, Line(y == 64.0f ? 12.0f : 20.0f, y, 40, y, 7), m, 2.0f);
    Solid(b, Polygon({46, 48, 78, 48, 78, 28, 112, 64, 78, 100, 78, 80, 46, 80}), m, 3.0f);
}

void DeafeningWave(Bitmap& b, const Material& m) {
    // The horn has its own bronze, so the ink colours only the waves. These are centred on x = 62,
    // the edge of the horn's mouth.
    Solid(b, Polygon({18, 58, 34, 58, 62, 40, 62, 88, 34, 70, 18, 70}), Bronze(), 3.0f);
    for (int i = 0; i < 3; ++i) {
        const float r = 14.0f + 15.0f * static_cast<float>(i);
        Solid(b, Arc(62, C, r, r + 7, 48, 132), m, 2.5f);
    }
}

void FieryLunge(Bitmap& b, const Material& m) {
    // The flame is modelled upright and turned afterwards. The glow, the flame and its pale core
    // use the same angle and pivot, which keeps them aligned.
    const Shape flame =
        Union({Circle(C, 78, 24), Polygon({40, 76, 52, 30, 60, 52, 70, 16, 80, 50, 88, 36, 88, 76})});
    Glow(b, Rotated(flame, C, C, 45), Hex(0xFF7A20, 0.45f), 8);
    Solid(b, Rotated(flame, C, C, 45), m, 3.0f);
    Solid(b, Rotated(Union(Circle(C, 82, 12), Polygon({54, 82, 64, 48, 74, 82})), C, C, 45),
          Tones(Hex(0xFFF2A0), 0.2f), 0.0f);
}

void Invulnerability(Bitmap& b, const Material& m) {
    // The pale rays lie underneath, so the shield hides their middle and only the tips stand out
    // around it.
    Flat(b, Star(C, C, 26, 58, 12), Hex(0xFFF2B0, 0.35f));
    Solid(b, HeaterShield(C, 24, 64, 80), Gold(), 3.0f);
    Solid(b, Star(C, 56, 8, 18, 5), m, 2.0f);
}

void Treatment(Bitmap& b, const Material& m) {
    // Both bars are centred on (64, 64), as 50 + 28 / 2 and 22 + 84 / 2 show, and are united so
    // that no edge crosses the middle.
    Solid(b, Union(RoundedRect(50, 22, 28, 84, 7), RoundedRect(22, 50, 84, 28, 7)), m, 3.0f);
    Solid(b, Star(100, 28, 2.5f, 9, 4), Tones(Hex(0xFFFFFF), 0.2f), 1.5f);
    Solid(b, Star(28, 102, 2.5f, 7, 4), Tones(Hex(0xFFFFFF), 0.2f), 1.5f);
}

void ShieldSpell(Bitmap& b, const Material& m) {
    Solid(b, HeaterShield(C, 20, 72, 90), m, 3.0f);
    Solid(b, HeaterShield(C, 30, 50, 66), Tones(Shade(m.base, 0.6f), 0.4f), 0.0f);
    Solid(b, Circle(C, 56, 11), Steel(), 2.5f);
}

void Berserk(Bitmap& b, const Material& m) {
    Solid(b, Star(C, C, 26, 54, 10), Tones(Hex(0xC8281C), 0.2f), 2.5f);
    for (float turn : {40.0f, -40.0f}) {
        Solid(b, Rotated(RoundedRect(60, 28, 8, 80, 3), C, C, turn), Wood(), 2.5f);
        // The head is modelled to the right of the handle. For the turn of -40 it is mirrored
        // before being rotated, so the two axes are mirror images; the second lies over the first.
        const Shape head = Polygon({68, 26, 92, 18, 98, 32, 92, 50, 68, 44});
        Solid(b, Rotated(turn > 0 ? head : Mirrored(head, C), C, C, turn), m, 2.5f);
    }
}

void Acceleration(Bitmap& b, const Material& m) {
    for (int i = 0; i < 3; ++i) {
        const float y = 62.0f + 12.0f * static_cast<float>(i);
        Flat(b, Line(10, y, 30, y, 5), Tint(m.base, 0.2f) * Color{1, 1, 1, 0.7f});
    }
    Solid(b, Boot(38, 102, 60), m, 3.0f);
    const Shape wing =
        Union({Ellipse(40, 40, 20, 6, -25), Ellipse(36, 50, 18, 5, -15), Ellipse(34, 30, 16, 5, -38)});
    Solid(b, wing, Tones(Hex(0xFFFFFF), 0.2f), 2.0f);
}

void PoisonAura(Bitmap& b, const Material& m) {
    Solid(b, Drop(C, 16, 30), m, 3.0f);
    // A darker shade of the drop's own dark tone, so the skull follows the ink colour when the
    // table changes.
    Flat(b, Skull(C, 58, 30), Shade(m.dark, 0.6f));
    for (auto [x, y, r] : {std::tuple{28.0f, 92.0f, 7.0f}, {100.0f, 84.0f, 6.0f}, {96.0f, 104.0f, 4.0f}})
        Solid(b, Circle(x, y, r), m, 2.0f);
}

void FrostExplosion(Bitmap& b, const Material& m) {
    for (int i = 0; i < 8; ++i) {
        // Eight shards stand 45 degrees apart, and the offset of 22.5 keeps them off the vertical
        // and horizontal axes: the first is at 22.5, the last at 337.5.
        const float turn = 45.0f * static_cast<float>(i) + 22.5f;
        Solid(b, Rotated(Polygon({C - 7, C - 14, C, C - 56, C + 7, C - 14}), C, C, turn), m, 2.5f);
    }
    // Drawn last to cover the shards' inner ends, which start 14 from the centre.
    Solid(b, Star(C, C, 10, 22, 6), Tones(Hex(0xFFFFFF), 0.4f), 2.5f);
}

void IceStorm(Bitmap& b, const Material& m) {
    for (auto [x, y] :
         {std::pair{38.0f, 80.0f}, {60.0f, 92.0f}, {82.0f, 78.0f}, {50.0f, 108.0f}, {92.0f, 102.0f}})
        Solid(b, Rotated(Polygon({x, y - 11, x + 5, y, x, y + 11, x - 5, y}), x, y, 20), m, 2.0f);
    // The cloud comes after the hail, so it covers any stone that reaches up into it.
    Solid(b, Cloud(C, 64, 88), Tones(Hex(0xB8C8D8), 0.1f), 3.0f);
}

void VampireBlow(Bitmap& b, const Material& m) {
    // The upper jaw, a dark crescent, with its two fangs.
    Solid(b, Minus(Ellipse(C, 40, 46, 20), Ellipse(C, 26, 46, 20)), Tones(Hex(0x8A1A2A)), 3.0f);
    // The fangs stand 18 to either side of x = 64 and their last arguments differ only in sign,
    // which makes them a mirrored pair.
    Solid(b, Fang(46, 44, 16, 48, 0.35f), m, 3.0f);
    Solid(b, Fang(82, 44, 16, 48, -0.35f), m, 3.0f);
    Solid(b, Drop(52, 92, 6), Tones(Hex(0xE02030)), 2.0f);
    Solid(b, Drop(78, 96, 5), Tones(Hex(0xE02030)), 2.0f);
}

void DeathBlow(Bitmap& b, const Material& m) {
    // The entire sword is modelled upright and first rendered in steel; the guard is then painted
    // again in gold. Its rectangle is written out in both places and must stay the same, as must
    // the turn of 40.
    const Shape sword = Union({Polygon({C - 7, 96, C - 7, 22, C, 6, C + 7, 22, C + 7, 96}),
                               RoundedRect(C - 22, 94, 44, 9, 3), RoundedRect(C - 4, 103, 8, 14, 3)});
    Solid(b, Rotated(sword, C, C, 40), Steel(), 2.5f);
    Solid(b, Rotated(Union(RoundedRect(C - 22, 94, 44, 9, 3), Circle(C, 120, 5)), C, C, 40), Gold(), 2.5f);
    // The skull is last because it sits in front of the crossing blade.
    Solid(b, Skull(C, 30, 56), m, 3.0f);
}

void CircularKick(Bitmap& b, const Material& m) {
    // The arrowhead is united with the arc, so the two read as one curved arrow around the boot.
    Solid(b, Union(Arc(C, C, 40, 50, 60, 330), Polygon({C + 36, 24, C + 58, 28, C + 40, 48})), m, 3.0f);
    Solid(b, Boot(42, 88, 46), Leather(), 3.0f);
}

// ---- upgrades ----

Shape Sword(float cx, float top, float len) {
    // The parts scale with len, except for the 12-high point and the 8-high guard. With top 14 and
    // len 92 the guard starts at 80.24, the grip at 88.24, and the grip ends at 106.64, close to
    // top + len.
    return Union({Polygon({cx - 6, top + len * 0.72f, cx - 6, top + 12, cx, top, cx + 6, top + 12, cx + 6,
                           top + len * 0.72f}),
                  RoundedRect(cx - 20, top + len * 0.72f, 40, 8, 3),
                  RoundedRect(cx - 4, top + len * 0.72f + 8, 8, len * 0.2f, 3)});
}

void Bleeding(Bitmap& b, const Material& m) {
    Solid(b, Drop(54, 20, 22), m, 3.0f);
    Solid(b, Drop(84, 54, 12), m, 2.5f);
}

void Critical(Bitmap& b, const Material& m) {
    Solid(b, Ring(58, 58, 30, 38), m, 2.5f);
    // The tick spans x 54 to 62, centred on the ring's 58, so quarter turns about (58, 58) space
    // the four evenly. The sight sits up and left of the middle, away from the corner UpArrow
    // fills.
    for (int i = 0; i < 4; ++i)
        Solid(b, Rotated(RoundedRect(54, 10, 8, 22, 2), 58, 58, 90.0f * static_cast<float>(i)), m, 2.0f);
    Solid(b, Star(58, 58, 7, 18, 8), Tones(Hex(0xFF6A3A), 0.3f), 2.0f);
}

// The sword is plain steel, so the material stays unnamed; the parameter remains because the
// function must match Draw.
void DamageUp(Bitmap& b, const Material&) { Solid(b, Rotated(Sword(56, 14, 92), 56, 60, 30), Steel(), 3.0f); }

void AttackSpeedUp(Bitmap& b, const Material& m) {
    for (int i = 0; i < 3; ++i)
        Flat(b, Arc(60, 64, 40 + 7.0f * static_cast<float>(i), 43 + 7.0f * static_cast<float>(i), 230, 300),
             m.base);
    Solid(b, Rotated(Sword(60, 14, 92), 60, 60, 25), Steel(), 3.0f);
}

void MoveSpeedUp(Bitmap& b, const Material& m) {
    for (float y : {52.0f, 66.0f, 80.0f}) Flat(b, Line(16, y, 34, y, 5), m.base);
    Solid(b, Boot(38, 98, 56), Leather(), 3.0f);
}

void MaxHpUp(Bitmap& b, const Material& m) {
    Solid(b, Heart(58, 24, 74), m, 3.0f);
    // Both bars are centred on (58, 55), in line with the heart's x of 58.
    Solid(b, Union(RoundedRect(52, 38, 12, 34, 3), RoundedRect(41, 49, 34, 12, 3)),
          Tones(Hex(0xFFFFFF), 0.2f), 2.0f);
}

void VampirismUp(Bitmap& b, const Material& m) {
    Solid(b, Fang(50, 16, 26, 66, 0.5f), m, 3.0f);
    Solid(b, Drop(78, 58, 11), Tones(Hex(0xE02030)), 2.5f);
}

// Rows are found by name, so their order is free, but the spelling must match SpellIconNames. If a
// name occurred twice, the first row would win. A new spell needs its draw function defined above
// this table.
constexpr Look kSpells[] = {
    {"stunShot", 0x3A4A9A, 0xFFD84A, StunShot},
    {"iceBall", 0x2A6E9E, 0xBDEEFF, IceBall},
    {"bloodySphere", 0x5E141C, 0xE8343C, BloodySphere},
    {"powerWave", 0x4A2F7A, 0xD8B4FF, PowerWave},
    {"jerk", 0x2F5E3C, 0xD4F7A0, Jerk},
    {"deafeningWave", 0x5E4A2A, 0xFFD08A, DeafeningWave},
    {"fieryLunge", 0x7A2A12, 0xFF9A30, FieryLunge},
    {"invulnerability", 0x7A6A22, 0xFFF6C8, Invulnerability},
    {"treatment", 0x2A6E3A, 0xE8FFE0, Treatment},
    {"shield", 0x2A4E7A, 0x8CB4E8, ShieldSpell},
    {"berserk", 0x5A1616, 0xD8DCE4, Berserk},
    {"acceleration", 0x2A6E6E, 0x6ED8C8, Acceleration},
    {"poisonAura", 0x34521A, 0x9CE84A, PoisonAura},
    {"frostExplosion", 0x2C5E8E, 0xCFF4FF, FrostExplosion},
    {"iceStorm", 0x24507A, 0xCFF4FF, IceStorm},
    {"vampireBlow", 0x3A0C1A, 0xFFF2EA, VampireBlow},
    {"deathBlow", 0x26262C, 0xE8E4DA, DeathBlow},
    {"circularKick", 0x6E4A1A, 0xFFD49A, CircularKick},
};

// The same layout for badges, matched against UpgradeIconNames.
constexpr Look kUpgrades[] = {
    {"chanceBleeding", 0x4E1616, 0xE02A30, Bleeding},
    {"criticalStrikeChance", 0x5E4A16, 0xFFD84A, Critical},
    {"damageIncrease", 0x4E2418, 0xFFD0B0, DamageUp},
    {"attackSpeedIncrease", 0x4E3E18, 0xFFE6A0, AttackSpeedUp},
    {"increasedMoveSpeed", 0x184E40, 0xA8F0D8, MoveSpeedUp},
    {"increaseMaxHp", 0x5A1624, 0xF04A5A, MaxHpUp},
    {"increaseVampirismEffect", 0x300C28, 0xFFF0F4, VampirismUp},
};

}  // namespace

// A linear search by exact, case-sensitive name; an unknown name falls through to a default Bitmap
// instead of an error.
Bitmap SpellIcon(std::string_view name) {
    for (const Look& look : kSpells) {
        if (name != look.name) continue;
        Bitmap b = Medallion(Hex(look.ground));
        look.draw(b, Tones(Hex(look.ink), 0.35f));
        // Has to follow the symbol, since the gleam is meant to lie over it like glass.
        Gleam(b);
        return b;
    }
    return {};
}

Bitmap UpgradeIcon(std::string_view name) {
    for (const Look& look : kUpgrades) {
        if (name != look.name) continue;
        Bitmap b = Badge(Hex(look.ground));
        look.draw(b, Tones(Hex(look.ink), 0.35f));
        // Comes after the symbol so that the arrow is never hidden by it.
        UpArrow(b);
        return b;
    }
    return {};
}

}  // namespace qm::tools
