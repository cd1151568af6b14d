#pragma once

#include "framework/Singleton.h"

namespace qm {

/// The eight growth values of the main configuration, read at the moment of
/// use by level-ups and upgrades so every fighter shares them. All 0 until
/// loaded.
class ConfigsManager : public Singleton<ConfigsManager> {
public:
    float MaxHpLvlUp = 0.0f;                       ///< hit points added to max and current per level-up
    float ChanceBleedingPerLevel = 0.0f;           ///< percent points per bleeding upgrade
    float CriticalChancePerLevel = 0.0f;           ///< percent points per critical upgrade
    float DamageIncreasePerLevel = 0.0f;           ///< percent of current damage per damage upgrade
    float IncreasedAttackSpeedPerLevel = 0.0f;     ///< hundredths of the attack-speed factor per upgrade
    float IncreasedMoveSpeedPerLevel = 0.0f;       ///< percent of current speed per upgrade
    float MaxHpIncreasePerLevel = 0.0f;            ///< percent of current maximum per hit-point upgrade
    float IncreaseVampirismEffectPerLevel = 0.0f;  ///< percent points per vampirism upgrade

    /// Copies the eight values from XMLManager's main document: from every
    /// root element named "Configs", the first child of each name. A value
    /// that is missing or not a number is logged and stays as it was.
    void StartLoadConfig();
};

}  // namespace qm
