#pragma once

#include "framework/Singleton.h"

namespace qm {

class CharacterStats;

/// The level-up choices between passive upgrades and spells.
class LvlUpUpgradManager : public Singleton<LvlUpUpgradManager> {
public:
    ~LvlUpUpgradManager() override;

    /// The choice for level `LvL`: the player gets the choice panel, a bot one
    /// option applied at once; taking it lowers `levelingPoints` by 1. The
    /// battle scene's manager implements it with the level-up rules.
    virtual void PassiveUpgradeDefinition(int LvL, CharacterStats* _characterStats) = 0;
};

}  // namespace qm
