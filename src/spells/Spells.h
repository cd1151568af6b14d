#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qm {

/// Holder of the spell enumeration. The value names also name the spells'
/// icons, localization keys and sound clips.
struct Spells {
    enum SpellType : std::int32_t {
        stunShot = 0,
        iceBall,
        bloodySphere,
        powerWave,
        jerk,
        deafeningWave,
        fieryLunge,
        invulnerability,
        treatment,
        shield,
        berserk,
        acceleration,
        poisonAura,
        frostExplosion,
        iceStorm,
        vampireBlow,
        deathBlow,
        circularKick,
    };
    static constexpr int kCount = 18;

    static constexpr std::array<std::string_view, kCount> kNames = {
        "stunShot",   "iceBall",         "bloodySphere", "powerWave",   "jerk",      "deafeningWave",
        "fieryLunge", "invulnerability", "treatment",    "shield",      "berserk",   "acceleration",
        "poisonAura", "frostExplosion",  "iceStorm",     "vampireBlow", "deathBlow", "circularKick",
    };

    /// The value's name, or "" for a value outside 0..17.
    static constexpr std::string_view Name(SpellType type) {
        return type >= 0 && type < kCount ? kNames[static_cast<std::size_t>(type)] : std::string_view{};
    }
    static std::optional<SpellType> Parse(std::string_view name) {
        for (int i = 0; i < kCount; ++i) {
            if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<SpellType>(i);
        }
        return std::nullopt;
    }
};

}  // namespace qm
