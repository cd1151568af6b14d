#include "Pictures.h"

#include <cmath>
#include <cstdint>
#include <functional>

#include "Paint.h"
#include "platform/math/Mathf.h"

namespace qm::tools {
namespace {

Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

Color Shade(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// A vertical gradient from `top` to `bottom` over a picture `height` tall.
std::function<Color(float, float)> Vertical(Color top, Color bottom, float height) {
    return [=](float, float y) { return Color::Lerp(top, bottom, y / height); };
}

Bitmap Panel(int w, int h, Color fill, Color edge, float radius, float edgeWidth) {
    Bitmap b(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    FillShaded(b, 0, 0, w, h, RoundedRect(0.5f, 0.5f, fw - 1, fh - 1, radius),
               Vertical(Shade(fill, 1.15f), Shade(fill, 0.8f), fh));
    Fill(b, 0, 0, w, h, RoundedFrame(0.5f, 0.5f, fw - 1, fh - 1, radius, edgeWidth), edge);
    return b;
}

Bitmap Frame(int size, Color edge, float thickness) {
    Bitmap b(size, size);
    const float s = static_cast<float>(size);
    Fill(b, 0, 0, size, size, RoundedFrame(0.5f, 0.5f, s - 1, s - 1, 10.0f, thickness), edge);
    Fill(b, 0, 0, size, size,
         RoundedFrame(thickness * 0.35f, thickness * 0.35f, s - thickness * 0.7f, s - thickness * 0.7f, 9.0f,
                      1.5f),
         Shade(edge, 1.35f));
    return b;
}

}  // namespace

const std::vector<std::string>& SpellIconNames() {
    static const std::vector<std::string> names = {
        "stunShot",   "iceBall",         "bloodySphere", "powerWave",   "jerk",      "deafeningWave",
        "fieryLunge", "invulnerability", "treatment",    "shield",      "berserk",   "acceleration",
        "poisonAura", "frostExplosion",  "iceStorm",     "vampireBlow", "deathBlow", "circularKick"};
    return names;
}

const std::vector<std::string>& UpgradeIconNames() {
    static const std::vector<std::string> names = {
        "chanceBleeding",     "criticalStrikeChance", "damageIncrease",         "attackSpeedIncrease",
        "increasedMoveSpeed", "increaseMaxHp",        "increaseVampirismEffect"};
    return names;
}

const std::vector<std::string>& GuiSpriteNames() {
    static const std::vector<std::string> names = {"white",
                                                   "panel",
                                                   "panel_dark",
                                                   "button",
                                                   "button_green",
                                                   "button_disabled",
                                                   "joystick_ring",
                                                   "joystick_knob",
                                                   "attack_button",
                                                   "spell_slot",
                                                   "cooldown",
                                                   "bar_background",
                                                   "bar_fill",
                                                   "rarity_normal",
                                                   "rarity_rare",
                                                   "rarity_epic",
                                                   "rarity_legendary",
                                                   "coin",
                                                   "diamond",
                                                   "lock",
                                                   "circle_soft",
                                                   "close",
                                                   "skull",
                                                   "focus_frame"};
    return names;
}

AtlasWriter MakeGuiAtlas() {
    AtlasWriter atlas("GUI");
    Bitmap white(8, 8, Color::white());
    atlas.Add("white", white, {2, 2, 2, 2});
    atlas.Add("panel", Panel(96, 96, Hex(0x2B3A4F, 0.94f), Hex(0xC9D6E8), 18, 3), {24, 24, 24, 24});
    atlas.Add("panel_dark", Panel(96, 96, Hex(0x141A24, 0.9f), Hex(0x56657A), 14, 2), {20, 20, 20, 20});
    atlas.Add("button", Panel(128, 56, Hex(0xE0A53A), Hex(0x7A4E12), 14, 3), {20, 20, 20, 20});
    atlas.Add("button_green", Panel(128, 56, Hex(0x55B04A), Hex(0x24561E), 14, 3), {20, 20, 20, 20});
    atlas.Add("button_disabled", Panel(128, 56, Hex(0x7D8288), Hex(0x3E4247), 14, 3), {20, 20, 20, 20});

    Bitmap ring(192, 192);
    Fill(ring, 0, 0, 192, 192, Circle(96, 96, 92), Hex(0x000000, 0.25f));
    Fill(ring, 0, 0, 192, 192, Ring(96, 96, 84, 92), Hex(0xFFFFFF, 0.75f));
    atlas.Add("joystick_ring", ring);
    Bitmap knob(96, 96);
    FillShaded(knob, 0, 0, 96, 96, Circle(48, 48, 44),
               Vertical(Hex(0xFFFFFF, 0.95f), Hex(0xAFC3DA, 0.95f), 96));
    Fill(knob, 0, 0, 96, 96, Ring(48, 48, 41, 44), Hex(0x5A6B80));
    atlas.Add("joystick_knob", knob);

    Bitmap attack(160, 160);
    FillShaded(attack, 0, 0, 160, 160, Circle(80, 80, 76), Vertical(Hex(0xD9483B), Hex(0x8E1F18), 160));
    Fill(attack, 0, 0, 160, 160, Ring(80, 80, 70, 76), Hex(0xFFE3B0));
    Fill(attack, 0, 0, 160, 160, Line(50, 110, 112, 48, 12), Hex(0xE8ECF2));  // blade
    Fill(attack, 0, 0, 160, 160, Line(44, 92, 68, 116, 10), Hex(0x8A5A2B));   // guard
    atlas.Add("attack_button", attack);
    Bitmap slot(112, 112);
    Fill(slot, 0, 0, 112, 112, Circle(56, 56, 54), Hex(0x1B2330, 0.85f));
    Fill(slot, 0, 0, 112, 112, Ring(56, 56, 49, 54), Hex(0xC9D6E8));
    atlas.Add("spell_slot", slot);
    Bitmap cooldown(112, 112);
    Fill(cooldown, 0, 0, 112, 112, Circle(56, 56, 50), Hex(0x000000, 0.6f));
    atlas.Add("cooldown", cooldown);

    atlas.Add("bar_background", Panel(64, 16, Hex(0x111111, 0.85f), Hex(0x000000), 6, 1.5f), {7, 7, 7, 7});
    Bitmap fill(64, 16);
    FillShaded(fill, 0, 0, 64, 16, RoundedRect(1, 1, 62, 14, 6), Vertical(Color::white(), Hex(0xBBBBBB), 16));
    atlas.Add("bar_fill", fill, {7, 7, 7, 7});

    atlas.Add("rarity_normal", Frame(96, Hex(0x9AA0A6), 6), {16, 16, 16, 16});
    atlas.Add("rarity_rare", Frame(96, Hex(0x3D7BE0), 6), {16, 16, 16, 16});
    atlas.Add("rarity_epic", Frame(96, Hex(0x9B4FD6), 6), {16, 16, 16, 16});
    atlas.Add("rarity_legendary", Frame(96, Hex(0xF0A020), 7), {16, 16, 16, 16});

    Bitmap coin(48, 48);
    FillShaded(coin, 0, 0, 48, 48, Circle(24, 24, 22), Vertical(Hex(0xFFE27A), Hex(0xC88A12), 48));
    Fill(coin, 0, 0, 48, 48, Ring(24, 24, 15, 18), Hex(0xA86F0C));
    atlas.Add("coin", coin);
    Bitmap diamond(48, 48);
    FillShaded(diamond, 0, 0, 48, 48, Union(Triangle(6, 18, 42, 18, 24, 44), Triangle(12, 6, 36, 6, 42, 18)),
               Vertical(Hex(0xB8F4FF), Hex(0x2C9BD6), 48));
    Fill(diamond, 0, 0, 48, 48, Triangle(6, 18, 12, 6, 12, 18), Hex(0xB8F4FF));
    atlas.Add("diamond", diamond);
    Bitmap lock(48, 48);
    Fill(lock, 0, 0, 48, 48, Ring(24, 20, 8, 13), Hex(0xC9CED6));
    Fill(lock, 0, 0, 48, 48, RoundedRect(9, 20, 30, 24, 4), Hex(0xE0B03A));
    Fill(lock, 0, 0, 48, 48, Circle(24, 31, 4), Hex(0x5A4010));
    atlas.Add("lock", lock);
    Bitmap soft(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f) / 32.0f;
            soft.SetPixel(x, y, {1, 1, 1, std::clamp(1.0f - d, 0.0f, 1.0f)});
        }
    }
    atlas.Add("circle_soft", soft);
    Bitmap close(48, 48);
    Fill(close, 0, 0, 48, 48, Circle(24, 24, 22), Hex(0xC0392B));
    Fill(close, 0, 0, 48, 48, Union(Line(15, 15, 33, 33, 6), Line(33, 15, 15, 33, 6)), Color::white());
    atlas.Add("close", close);
    // The kill feed's mark between the two names: white, so a line can tint
    // and fade it like its names.
    Bitmap skull(48, 48);
    Fill(skull, 0, 0, 48, 48,
         Minus(Union(Circle(24, 20, 15), RoundedRect(15, 27, 18, 15, 3)),
               Union(Union(Circle(18, 20, 4.5f), Circle(30, 20, 4.5f)),
                     Union(Triangle(24, 26, 21, 31, 27, 31), Line(24, 37, 24, 42, 2)))),
         Color::white());
    atlas.Add("skull", skull);

    // Drawn around the widget that keyboard or controller input acts on;
    // white, so the screen tints it.
    Bitmap focus(64, 64);
    Fill(focus, 0, 0, 64, 64, RoundedFrame(1, 1, 62, 62, 14, 5), Color::white());
    atlas.Add("focus_frame", focus, {18, 18, 18, 18});
    return atlas;
}

namespace {

enum class Symbol {
    Bolt,
    Orb,
    Drop,
    Wave,
    Arrow,
    Burst,
    Flame,
    Shield,
    Cross,
    Skull,
    Swirl,
    Snow,
    Fang,
    Boot,
    Heart,
    Sword
};

// One 64×64 icon: a rounded tile in `base`, a symbol in `ink` on top.
Bitmap Icon(Symbol symbol, Color base, Color ink) {
    Bitmap b(64, 64);
    FillShaded(b, 0, 0, 64, 64, RoundedRect(1, 1, 62, 62, 10),
               Vertical(Shade(base, 1.25f), Shade(base, 0.7f), 64));
    Fill(b, 0, 0, 64, 64, RoundedFrame(1, 1, 62, 62, 10, 2.5f), Shade(base, 0.45f));
    Shape s;
    switch (symbol) {
        case Symbol::Bolt:
            s = Union(Triangle(36, 8, 20, 36, 34, 34), Triangle(30, 30, 44, 28, 26, 58));
            break;
        case Symbol::Orb:
            s = Minus(Circle(32, 32, 18), Circle(26, 26, 6));
            break;
        case Symbol::Drop:
            s = Union(Circle(32, 38, 14), Triangle(32, 8, 19, 33, 45, 33));
            break;
        case Symbol::Wave:
            s = Union(Ring(20, 32, 14, 19), Ring(20, 32, 26, 31));
            s = Minus(s, [](float x, float) { return x < 22; });
            break;
        case Symbol::Arrow:
            s = Union(Line(12, 32, 40, 32, 8), Triangle(38, 18, 56, 32, 38, 46));
            break;
        case Symbol::Burst:
            s = Star(32, 32, 10, 26, 8);
            break;
        case Symbol::Flame:
            s = Union(Circle(32, 40, 14),
                      Union(Triangle(18, 38, 32, 6, 46, 38), Triangle(36, 30, 48, 16, 46, 42)));
            break;
        case Symbol::Shield:
            s = Union(RoundedRect(16, 10, 32, 24, 4), Triangle(16, 32, 48, 32, 32, 56));
            break;
        case Symbol::Cross:
            s = Union(RoundedRect(26, 12, 12, 40, 3), RoundedRect(12, 26, 40, 12, 3));
            break;
        case Symbol::Skull:
            s = Minus(Union(Circle(32, 28, 17), RoundedRect(22, 36, 20, 16, 3)),
                      Union(Circle(25, 28, 5), Circle(39, 28, 5)));
            break;
        case Symbol::Swirl:
            s = Minus(Ring(32, 32, 10, 22), Triangle(32, 32, 60, 20, 60, 44));
            break;
        case Symbol::Snow:
            s = Union(Union(Line(32, 8, 32, 56, 5), Line(11, 20, 53, 44, 5)), Line(11, 44, 53, 20, 5));
            break;
        case Symbol::Fang:
            s = Union(Triangle(16, 14, 30, 14, 23, 50), Triangle(34, 14, 48, 14, 41, 50));
            break;
        case Symbol::Boot:
            s = Union(RoundedRect(20, 10, 14, 36, 3), RoundedRect(20, 38, 30, 12, 4));
            break;
        case Symbol::Heart:
            s = Union(Union(Circle(24, 26, 11), Circle(40, 26, 11)), Triangle(13, 30, 51, 30, 32, 54));
            break;
        case Symbol::Sword:
            s = Union(Line(16, 48, 48, 16, 7), Line(14, 36, 28, 50, 6));
            break;
    }
    Fill(b, 0, 0, 64, 64, s, ink);
    return b;
}

struct IconStyle {
    const char* name;
    Symbol symbol;
    std::uint32_t base;
    std::uint32_t ink;
};

// Sprite art for item names: the part decides the outline, the name's hash the colours.
Bitmap ItemIcon(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    const Color metal = Color::FromBytes(static_cast<std::uint8_t>(120 + h % 100),
                                         static_cast<std::uint8_t>(120 + (h >> 8) % 100),
                                         static_cast<std::uint8_t>(130 + (h >> 16) % 100));
    const Color base = Color::FromBytes(static_cast<std::uint8_t>(40 + (h >> 4) % 60),
                                        static_cast<std::uint8_t>(50 + (h >> 12) % 60),
                                        static_cast<std::uint8_t>(70 + (h >> 20) % 60));
    Bitmap b(64, 64);
    FillShaded(b, 0, 0, 64, 64, RoundedRect(1, 1, 62, 62, 10),
               Vertical(Shade(base, 1.3f), Shade(base, 0.8f), 64));
    Shape s;
    if (name.find("helmet") != std::string::npos) {
        s = Minus(Union(Circle(32, 34, 20), RoundedRect(12, 34, 40, 12, 3)), RoundedRect(22, 36, 20, 6, 2));
    } else if (name.find("armor") != std::string::npos) {
        s = Minus(Union(RoundedRect(16, 14, 32, 40, 6), Union(Circle(16, 20, 8), Circle(48, 20, 8))),
                  Triangle(26, 12, 38, 12, 32, 22));
    } else if (name.find("pants") != std::string::npos) {
        s = Union(RoundedRect(18, 10, 28, 12, 3),
                  Union(RoundedRect(18, 18, 12, 38, 3), RoundedRect(34, 18, 12, 38, 3)));
    } else {
        s = Union(Union(Line(18, 46, 48, 14, 7), Line(12, 38, 26, 52, 6)), Circle(13, 52, 4));
    }
    FillShaded(b, 0, 0, 64, 64, s, Vertical(Shade(metal, 1.2f), Shade(metal, 0.75f), 64));
    return b;
}

}  // namespace

AtlasWriter MakeIconAtlas(const std::vector<std::string>& itemSprites) {
    static const IconStyle spells[] = {
        {"stunShot", Symbol::Bolt, 0x3B4F8F, 0xFFE066},
        {"iceBall", Symbol::Orb, 0x2C6E9E, 0xCFF3FF},
        {"bloodySphere", Symbol::Orb, 0x6E1B23, 0xFF5A5A},
        {"powerWave", Symbol::Wave, 0x4A2F7A, 0xE7C8FF},
        {"jerk", Symbol::Arrow, 0x2F5E3C, 0xDDFFB0},
        {"deafeningWave", Symbol::Wave, 0x5E4A2A, 0xFFD9A0},
        {"fieryLunge", Symbol::Flame, 0x7A2A12, 0xFFB347},
        {"invulnerability", Symbol::Shield, 0x8A7A2A, 0xFFF6C8},
        {"treatment", Symbol::Cross, 0x2A6E3A, 0xF2FFF2},
        {"shield", Symbol::Shield, 0x2A4E7A, 0xBFD8FF},
        {"berserk", Symbol::Burst, 0x7A1F1F, 0xFFC0A0},
        {"acceleration", Symbol::Boot, 0x2A6E6E, 0xC8FFF6},
        {"poisonAura", Symbol::Drop, 0x3A5E1A, 0xB8FF6A},
        {"frostExplosion", Symbol::Burst, 0x2C5E8E, 0xE6FAFF},
        {"iceStorm", Symbol::Snow, 0x24507A, 0xE6FAFF},
        {"vampireBlow", Symbol::Fang, 0x4A1020, 0xFFE6E6},
        {"deathBlow", Symbol::Skull, 0x2A2A30, 0xE8E8E8},
        {"circularKick", Symbol::Swirl, 0x6E4A1A, 0xFFE0B0},
    };
    static const IconStyle upgrades[] = {
        {"chanceBleeding", Symbol::Drop, 0x5E1A1A, 0xFF6A6A},
        {"criticalStrikeChance", Symbol::Burst, 0x6E5A1A, 0xFFEE88},
        {"damageIncrease", Symbol::Sword, 0x5E2A1A, 0xFFD0B0},
        {"attackSpeedIncrease", Symbol::Arrow, 0x5E4A1A, 0xFFE6A0},
        {"increasedMoveSpeed", Symbol::Boot, 0x1A5E4A, 0xB0FFE0},
        {"increaseMaxHp", Symbol::Heart, 0x6E1A2A, 0xFF8AA0},
        {"increaseVampirismEffect", Symbol::Fang, 0x3A1030, 0xFFB0E0},
    };
    AtlasWriter atlas("Icons");
    for (const IconStyle& s : spells) atlas.Add(s.name, Icon(s.symbol, Hex(s.base), Hex(s.ink)));
    for (const IconStyle& s : upgrades) atlas.Add(s.name, Icon(s.symbol, Hex(s.base), Hex(s.ink)));
    for (const std::string& item : itemSprites) atlas.Add(item, ItemIcon(item));
    return atlas;
}

}  // namespace qm::tools
