#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "combat/FighterRegistry.h"
#include "framework/Singleton.h"
#include "platform/core/Ref.h"

namespace qm {

class CharacterStats;

/// Runs one battle of the battle scene: its mode, whether it is running, and
/// the registry of living fighters that bots pick their targets from.
class BattleSceneManager : public Singleton<BattleSceneManager, FighterRegistry> {
public:
    enum TypeBattle : std::int32_t { deadlyBattle = 0, battleRoyale = 1 };
    static constexpr std::array<std::string_view, 2> kTypeBattleNames = {"deadlyBattle", "battleRoyale"};

    bool isRound = false;                            ///< the battle is running; bots act only while set
    TypeBattle typeBattle = deadlyBattle;            ///< scene data, never changed by the game
    std::vector<Ref<CharacterStats>> CharacterList;  ///< living fighters, the player included

    ~BattleSceneManager() override;

    /// Appends the fighter; a fighter added twice is listed twice.
    void AddCharacterToList(CharacterStats* _character) override;
    /// Removes the fighter's first entry, if it has one.
    void RemoveCharacterToList(CharacterStats* _character) override;

    // EndBattle and EnemySpawn come with the battle scene's own manager.
    /// The endless mode replaces every bot that dies.
    bool ReplacesFallenBots() const override { return typeBattle == deadlyBattle; }
};

}  // namespace qm
