#pragma once

#include <string_view>

#include "framework/Singleton.h"

namespace qm {

class CharacterStats;

/// The level-up choices as a fighter sees them. The level-up manager
/// implements it; a scene without one logs "Can't find LvlUpUpgradManager!".
class LevelChoices : public Singleton<LevelChoices> {
public:
    static constexpr std::string_view kManagerName = "LvlUpUpgradManager";

    ~LevelChoices() override;

    /// The choice for level `LvL`: the player gets the choice panel, a bot one
    /// option applied at once; taking it lowers `levelingPoints` by 1.
    virtual void PassiveUpgradeDefinition(int LvL, CharacterStats* _characterStats) = 0;
};

}  // namespace qm
