#pragma once

namespace qm {

class CharacterStats;
class CombatUI;
class EndBattleWindow;
class ExitBattleControl;
class GameObject;

/// The battle's three windows as BuildBattleWindows makes them.
struct BattleWindows {
    EndBattleWindow* endBattle = nullptr;  ///< the end window's contents and controls
    ExitBattleControl* exitControl = nullptr;
    GameObject* winWindow = nullptr;
    GameObject* resurrectionWindow = nullptr;
    GameObject* exitBattleWindow = nullptr;
};

/// Builds the end-of-battle window, the revival offer and the exit question,
/// all hidden, on the battle overlay's canvas above its other widgets (each
/// dims the battle and takes the presses meant for it), with their texts
/// localized, and wires them into `ui` and the overlay's spell buttons.
///
/// It binds the run's advertising (ADS) too: leaving the end window counts
/// toward the ad break, its x2 control asks for the bonus video, whose
/// finished result doubles the reward through EndBattleWindow::
/// GrantDoubledReward (ADS::endBattleBonusReward, void once this scene has
/// gone), and a finished revival video revives `player` (ADS::
/// resurrectionReward). Escape opens the exit question unless an ad takes it.
///
/// What the battle manager adds: binding `endBattle->onRewardDoubled` to its
/// BustRevard, and filling the window at the end of the battle.
BattleWindows BuildBattleWindows(CombatUI& ui, CharacterStats& player);

}  // namespace qm
