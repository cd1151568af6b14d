#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "profile/EquipmentCatalogue.h"
#include "profile/EquipmentType.h"

namespace qm {

class CharacterStats;
class EquipmentItem;

/// How a new bot is made as strong as the battle it joins: a level drawn
/// around the player's in-battle level, item levels below it, and one
/// catalogue piece per part from a band of lock levels around the account
/// level. The pieces alone make up the bot's numbers.
struct BotOutfit {
    /// Share of its pieces' damage a bot strikes with.
    static constexpr float kDamageShare = 0.7f;
    /// The lower bound of the band never rises above this, so the band stays
    /// open at high account levels.
    static constexpr int kBandLowerCap = 20;

    /// Lock levels strictly between `lower` and `upper`.
    struct Band {
        int lower = 0;
        int upper = 0;
        bool Contains(int lockId) const { return lockId > lower && lockId < upper; }
        /// Lock levels outside the band to its nearest member; 0 inside.
        int DistanceTo(int lockId) const;
    };

    /// The four pieces in part order (helmet, armour, trousers, weapon), each
    /// with the item level it is worn at; a part may be empty.
    struct Pieces {
        std::array<std::shared_ptr<const EquipmentItem>, EquipmentType::kParts.size()> items;
        std::array<int, EquipmentType::kParts.size()> levels{1, 1, 1, 1};
    };

    /// The bot's level n: L − 1 or L with equal chance, at least 1.
    static int DrawLevel(int playerLevel);
    /// Four item levels, each drawn in [1, n) (all 1 when n is 1).
    static std::array<int, EquipmentType::kParts.size()> DrawItemLevels(int n);
    /// The band of account level `accountLevel`: lower min(a − 5, 20), upper a + 4.
    static Band LevelBand(int accountLevel);

    /// A random piece of `list` inside `band`. A band holding none of the
    /// part's pieces (a catalogue a designer edited) falls back to the pieces
    /// nearest the band, logged once per part while `reported` is false;
    /// nullptr only for an empty list.
    static std::shared_ptr<const EquipmentItem> PickPiece(const EquipmentList& list, Band band,
                                                          EquipmentType::EquipmentPart part, bool& reported);

    /// Writes the bot's numbers from its pieces: hit points the sum at each
    /// piece's level (and full), damage 0.7 × the sum, every other stat the sum.
    static void ApplyStats(CharacterStats& stats, const Pieces& pieces);
};

}  // namespace qm
