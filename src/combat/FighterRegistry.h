#pragma once

#include <string_view>

#include "framework/Singleton.h"

namespace qm {

class CharacterStats;

/// The battle as its fighters see it: the registry of living fighters, the
/// end of the battle and the replacement of fallen bots. The battle manager
/// implements it; a scene without one logs "Can't find BattleSceneManager!".
class FighterRegistry : public Singleton<FighterRegistry> {
public:
    static constexpr std::string_view kManagerName = "BattleSceneManager";

    ~FighterRegistry() override;

    /// Appends the fighter; a fighter added twice is listed twice.
    virtual void AddCharacterToList(CharacterStats* _character) = 0;
    /// Removes the fighter's first entry, if it has one.
    virtual void RemoveCharacterToList(CharacterStats* _character) = 0;
    /// Ends the battle and grants the rewards.
    virtual void EndBattle() = 0;
    /// Spawns one bot at spawn point `numPos`, or at a random one for −1.
    virtual void EnemySpawn(int numPos) = 0;
    /// Whether a bot that dies is replaced at once (the endless mode).
    virtual bool ReplacesFallenBots() const = 0;
};

}  // namespace qm
