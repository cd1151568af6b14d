#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qm {

/// Holder of the spell enumeration. The value names also name the spells'
/// icons, localization keys and sound clips; the numbers are the ones the
/// spell document, the save data of a battle and every table key on.
struct Spells {
    enum SpellType : std::int32_t {
        stunShot = 0,
        jerk = 1,
        shield = 2,
        poisonAura = 3,
        vampireBlow = 4,
        berserk = 5,
        iceBall = 6,
        frostExplosion = 7,
        iceStorm = 8,
        bloodySphere = 9,
        acceleration = 10,
        deafeningWave = 11,
        powerWave = 12,
        fieryLunge = 13,
        deathBlow = 14,
        treatment = 15,
        invulnerability = 16,
        circularKick = 17,
    };
    static constexpr int kCount = 18;

    /// Value names indexed by value.
    static constexpr std::array<std::string_view, kCount> kNames = [] {
        std::array<std::string_view, kCount> names{};
        names[stunShot] = "stunShot";
        names[jerk] = "jerk";
        names[shield] = "shield";
        names[poisonAura] = "poisonAura";
        names[vampireBlow] = "vampireBlow";
        names[berserk] = "berserk";
        names[iceBall] = "iceBall";
        names[frostExplosion] = "frostExplosion";
        names[iceStorm] = "iceStorm";
        names[bloodySphere] = "bloodySphere";
        names[acceleration] = "acceleration";
        names[deafeningWave] = "deafeningWave";
        names[powerWave] = "powerWave";
        names[fieryLunge] = "fieryLunge";
        names[deathBlow] = "deathBlow";
        names[treatment] = "treatment";
        names[invulnerability] = "invulnerability";
        names[circularKick] = "circularKick";
        return names;
    }();

    /// The value's name, or "" for a value outside 0..17.
    static constexpr std::string_view Name(SpellType type) {
        return type >= 0 && type < kCount ? kNames[static_cast<std::size_t>(type)] : std::string_view{};
    }
    /// The value named `name`, if any.
    static constexpr std::optional<SpellType> Parse(std::string_view name) {
        for (int i = 0; i < kCount; ++i) {
            if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<SpellType>(i);
        }
        return std::nullopt;
    }
};

}  // namespace qm
