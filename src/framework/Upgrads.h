#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qm {

/// Holder of the passive-upgrade enumeration. The value names also name the
/// upgrades' icons and their localization keys in the group "Upgrads".
struct Upgrads {
    enum UpgradType : std::int32_t {
        chanceBleeding = 0,
        criticalStrikeChance = 1,
        damageIncrease = 2,
        attackSpeedIncrease = 3,
        increasedMoveSpeed = 4,
        increaseMaxHp = 5,
        increaseVampirismEffect = 6,
    };
    static constexpr int kCount = 7;

    /// Value names indexed by value.
    static constexpr std::array<std::string_view, kCount> kNames = {
        "chanceBleeding",     "criticalStrikeChance", "damageIncrease",          "attackSpeedIncrease",
        "increasedMoveSpeed", "increaseMaxHp",        "increaseVampirismEffect",
    };

    /// The value's name, or "" for a value outside 0..6.
    static constexpr std::string_view Name(UpgradType type) {
        return type >= 0 && type < kCount ? kNames[static_cast<std::size_t>(type)] : std::string_view{};
    }
    /// The value named `name`, if any.
    static constexpr std::optional<UpgradType> Parse(std::string_view name) {
        for (int i = 0; i < kCount; ++i) {
            if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<UpgradType>(i);
        }
        return std::nullopt;
    }
};

}  // namespace qm
