#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/PlayerProfile.h"

namespace qm {

/// The text of "Quillmarsh.json": one compact JSON object of the record's
/// thirteen members in the record's order.
class SaveFile {
public:
    /// What a save text held, member by member: each member that was present
    /// and usable, and the names of those that were not. The level table is
    /// always whole: entries that are missing (a short table), unusable or
    /// beyond the hundredth are set to their first-run value or dropped.
    struct Reading {
        std::optional<std::string> name;      ///< at most kNameCharacterLimit characters; a longer one is cut
        std::optional<std::string> language;  ///< "RU" or "EN" only
        std::optional<int> coins;
        std::optional<int> diamonds;
        std::optional<int> accountLevel;  ///< 1 up to the level whose threshold still fits an int
        std::optional<int> currentAccountLevelExp;
        std::optional<int> equipmentHelmet;  ///< item ids: 0..99
        std::optional<int> equipmentArmor;
        std::optional<int> equipmentPants;
        std::optional<int> equipmentWeapons;
        PlayerProfile::LevelTable upgradeItemLvl{};
        std::optional<float> musicVolume;  ///< held to 0..1
        std::optional<float> effectsVolume;
        std::vector<std::string> repaired;  ///< members missing or unusable, in file order
    };

    static std::string Write(const PlayerProfile::Save& save);

    /// Nothing when the text is not a JSON object (unparseable, empty,
    /// truncated, invalid UTF-8, or another kind of value); the reason is logged
    /// with `source`.
    static std::optional<Reading> Read(std::string_view text, std::string_view source);

    /// The first-run level of every item: 1 for the four starting pieces, else 0.
    static int FirstRunItemLvl(int itemId);
    /// The highest account level whose threshold (level × 50) fits an int.
    static constexpr int kMaxAccountLevel = 2147483647 / 50;
};

}  // namespace qm
