/*
 * Rolls the random parts of a bot's outfit and turns the worn pieces into fighter stats. An
 * account level becomes a band of lock levels, PickPiece draws one piece from that band or from
 * the nearest pieces outside it, and ApplyStats sums the pieces at their drawn levels. Nothing is
 * remembered here between calls; the flag that limits logging belongs to the caller.
 */
#include "battle/BotOutfit.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "combat/CharacterStats.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "profile/EquipmentItem.h"

namespace qm {

// Counts levels to the nearest member, so the bounds themselves are 1 away: for a band from 5 to
// 14, lock level 5 gives 1, 14 gives 1 and 16 gives 3.
int BotOutfit::Band::DistanceTo(int lockId) const {
    if (Contains(lockId)) return 0;
    // The band's nearest members are lower + 1 and upper − 1; a band with no
    // members at all (upper ≤ lower + 1) measures from its bounds.
    return lockId <= lower ? lower + 1 - lockId : lockId - (upper - 1);
}

int BotOutfit::DrawLevel(int playerLevel) {
    // The upper end is exclusive: a level 5 player gets a bot of level 4 or 5. At level 1 the draw
    // can be 0, which the next line raises to 1.
    const int a = Random::Range(playerLevel - 1, playerLevel + 1);
    return std::max(1, a);
}

std::array<int, EquipmentType::kParts.size()> BotOutfit::DrawItemLevels(int n) {
    std::array<int, EquipmentType::kParts.size()> levels{};
    for (int& level : levels) level = Random::Range(1, n);  // an empty range gives 1
    return levels;
}

BotOutfit::Band BotOutfit::LevelBand(int accountLevel) {
    // Both bounds are exclusive, so below the cap account level 10 gives 5 and 14, which admits
    // lock levels 6 to 13. Once the lower bound reaches its cap only the upper one rises, and the
    // band widens.
    return {std::min(accountLevel - 5, kBandLowerCap), accountLevel + 4};
}

std::shared_ptr<const EquipmentItem> BotOutfit::PickPiece(const EquipmentList& list, Band band,
                                                          EquipmentType::EquipmentPart part, bool& reported) {
    // Points into the list to avoid copying shared pointers; only the chosen one is copied, on
    // return.
    std::vector<const std::shared_ptr<const EquipmentItem>*> candidates;
    for (const auto& item : list) {
        if (item && band.Contains(item->lockId)) candidates.push_back(&item);
    }
    if (candidates.empty()) {
        // Finds the smallest distance first, then collects every piece at that distance, so ties
        // are drawn at random. If the list holds no piece at all, candidates stays empty.
        int nearest = INT_MAX;
        for (const auto& item : list) {
            if (item) nearest = std::min(nearest, band.DistanceTo(item->lockId));
        }
        for (const auto& item : list) {
            if (item && band.DistanceTo(item->lockId) == nearest) candidates.push_back(&item);
        }
        if (!reported) {
            reported = true;
            const std::string name(EquipmentType::Name(part));
            Log::Error(candidates.empty()
                           ? "BotOutfit: the catalogue has no " + name + " at all; bots go without one"
                           : "BotOutfit: no " + name + " has a lock level between " +
                                 std::to_string(band.lower) + " and " + std::to_string(band.upper) +
                                 " (exclusive); bots take the nearest ones, " + std::to_string(nearest) +
                                 " levels off. Give the catalogue a piece of every part at every lock level "
                                 "the band reaches");
        }
        if (candidates.empty()) return nullptr;
    }
    return *candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

void BotOutfit::ApplyStats(CharacterStats& stats, const Pieces& pieces) {
    float maxHp = 0.0f;
    float damage = 0.0f;
    // Cleared first because the loop adds to these fields directly; old values would otherwise be
    // counted in.
    stats.movementSpeed = stats.attackSpeed = stats.criticalChance = stats.vampirism = stats.chanceBleeding =
        stats.chanceDodge = stats.regeneration = 0.0f;
    for (std::size_t i = 0; i < pieces.items.size(); ++i) {
        const EquipmentItem* item = pieces.items[i].get();
        if (!item) continue;
        // Items and levels are matched by index. Only health and damage depend on the piece's
        // level; the other bonuses are added as they are.
        maxHp += item->ReturnMaxHp(pieces.levels[i]);
        damage += item->ReturnDamage(pieces.levels[i]);
        stats.movementSpeed += item->movementSpeed;
        stats.attackSpeed += item->attackSpeed;
        stats.criticalChance += item->criticalChance;
        stats.vampirism += item->vampirism;
        stats.chanceBleeding += item->chanceBleeding;
        stats.chanceDodge += item->chanceDodge;
        stats.regeneration += item->regeneration;
    }
    stats.maxHp = maxHp;
    stats.damage = kDamageShare * damage;
    // Follows the new maximum, so the bot starts at full health.
    stats.currentHp = stats.maxHp;
}

}  // namespace qm
