#pragma once

#include "battle/BattleSceneManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace qm {

class Toggle;

/// The mode selection screen's choice of how the next battle is fought,
/// kept under the preference key "TypeBattle" (the mode's value) so the
/// battle scene can build itself in that mode, and shown again next time.
class ModeSelection : public Component {
public:
    static constexpr const char* kTypeBattleKey = "TypeBattle";

    Ref<Toggle> toggleDeadlyBattle;
    Ref<Toggle> toggleBattleRoyale;

    /// The mode chosen last; deadlyBattle when none was, or when the key holds no mode.
    static BattleSceneManager::TypeBattle ChosenMode();
    /// Chooses `mode` (a TypeBattle value) for the next battle; another value is logged and ignored.
    static void ChooseMode(int mode);
    /// A mode toggle's change: the one coming on chooses its mode.
    void OnDeadlyBattleToggled(bool isOn);
    void OnBattleRoyaleToggled(bool isOn);

protected:
    /// Switches on the toggle of the chosen mode.
    void Start() override;
    void OnClone(const CloneMap& map) override;
};

}  // namespace qm
