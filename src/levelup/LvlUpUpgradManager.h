#pragma once

#include "combat/LevelChoices.h"
#include "framework/Singleton.h"

namespace qm {

class CharacterStats;

/// The level-up choices between passive upgrades and spells.
class LvlUpUpgradManager : public Singleton<LvlUpUpgradManager, LevelChoices> {
public:
    ~LvlUpUpgradManager() override;
};

}  // namespace qm
