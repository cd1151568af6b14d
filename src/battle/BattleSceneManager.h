#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/Singleton.h"
#include "platform/core/Ref.h"

namespace qm {

class CharacterStats;

/// Runs one battle of the battle scene: its mode, whether it is running, and
/// the registry of living fighters that bots pick their targets from.
class BattleSceneManager : public Singleton<BattleSceneManager> {
public:
    enum TypeBattle : std::int32_t { deadlyBattle = 0, battleRoyale = 1 };
    static constexpr std::array<std::string_view, 2> kTypeBattleNames = {"deadlyBattle", "battleRoyale"};

    bool isRound = false;                            ///< the battle is running; bots act only while set
    TypeBattle typeBattle = deadlyBattle;            ///< scene data, never changed by the game
    std::vector<Ref<CharacterStats>> CharacterList;  ///< living fighters, the player included

    ~BattleSceneManager() override;

    /// Appends the fighter; a fighter added twice is listed twice.
    void AddCharacterToList(CharacterStats* _character);
    /// Removes the fighter's first entry, if it has one.
    void RemoveCharacterToList(CharacterStats* _character);

    // The battle scene's own manager implements these two with the battle's
    // rules: the end and its rewards, and bot spawning.

    /// Ends the battle and grants the rewards.
    virtual void EndBattle() = 0;
    /// Spawns one bot at spawn point `numPos`, or at a random one for −1.
    virtual void EnemySpawn(int numPos) = 0;
};

}  // namespace qm
