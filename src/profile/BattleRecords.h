#pragma once

#include <array>
#include <filesystem>
#include <string_view>

namespace qm {

/// The player's own best battles, per mode, kept in "Records.json" beside the
/// save (the save file's format stays as it is). The menu's rating window
/// shows them; the end of a battle submits each battle once.
///
///     {"deadlyBattle": {"battles": 3, "longestBattleSeconds": 212.5, "mostKills": 14, "highestLevel": 6},
///      "battleRoyale": {...}}
///
/// Reading is forgiving: a missing file is no record yet; a damaged file is
/// logged, kept aside as "Records.json.corrupt-<UTC time>" and read as empty;
/// a member that is missing or unusable reads as 0. Writes are atomic.
class BattleRecords {
public:
    static constexpr const char* kFileName = "Records.json";
    /// Modes in the order of the battle's mode values: deadlyBattle = 0, battleRoyale = 1.
    static constexpr std::array<std::string_view, 2> kModeNames = {"deadlyBattle", "battleRoyale"};

    /// One mode's bests.
    struct Mode {
        int battles = 0;                    ///< battles submitted
        float longestBattleSeconds = 0.0f;  ///< the longest time the player lasted
        int mostKills = 0;                  ///< the most kills in one battle
        int highestLevel = 0;               ///< the highest in-battle level reached

        bool operator==(const Mode&) const = default;
    };
    std::array<Mode, kModeNames.size()> modes{};

    /// The records file in the data directory; empty without one.
    static std::filesystem::path Path();
    /// The records on disk (see the class note).
    static BattleRecords Load();
    /// Counts one battle of `mode` (0 or 1) and keeps each number that beats
    /// its record, then writes the file. A mode outside 0..1 or a negative or
    /// non-finite number is logged and the battle is not counted.
    static void Submit(int mode, float seconds, int kills, int level);
    /// Writes the records; false (logged) when the file keeps its old contents.
    bool Write() const;
};

}  // namespace qm
