#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "profile/BattleRecords.h"

namespace qm {

class Text;

/// The rating window: the player's own records per mode (BattleRecords),
/// read from their file each time the window is shown. A mode without a
/// battle shows its "no battles yet" line instead of zeros.
class RatingWindow : public Component {
public:
    /// One mode's column.
    struct ModeColumn {
        Ref<Text> battles;
        Ref<Text> longestBattle;  ///< minutes and seconds, "m:ss"
        Ref<Text> mostKills;
        Ref<Text> highestLevel;
        Ref<GameObject> records;  ///< the four rows, hidden while the mode has no battle
        Ref<GameObject> empty;    ///< the "no battles yet" line
    };
    std::array<ModeColumn, BattleRecords::kModeNames.size()> modes;

    /// Shows `records`.
    void Show(const BattleRecords& records);
    /// "m:ss" for a battle's length in seconds (whole seconds, cut toward zero).
    static std::string BattleTime(float seconds);

protected:
    void OnEnable() override;
    void OnClone(const CloneMap& map) override;
};

}  // namespace qm
