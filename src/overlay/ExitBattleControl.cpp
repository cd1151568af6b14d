/*
 * Polls Escape each frame to toggle the exit window, and carries out the two answers to its
 * question. It keeps no open flag, but asks the overlay.
 */
#include "overlay/ExitBattleControl.h"

#include "combat/FighterRegistry.h"
#include "overlay/CombatUI.h"
#include "platform/input/Input.h"

namespace qm {

void ExitBattleControl::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    if (escapeTaken && escapeTaken()) return;
    CombatUI* ui = CombatUI::instance();
    if (!ui || ui->winWindowShown()) return;
    ui->OpenExitBattleWindow(!ui->exitBattleWindowShown());
}

void ExitBattleControl::LeaveBattle() {
    CombatUI* ui = CombatUI::instance();
    // Leaving twice in one frame would end the battle, and pay, twice.
    if (!ui || !ui->exitBattleWindowShown()) return;
    // Closed before EndBattle, so the check above already refuses a call made while the battle
    // ends.
    ui->OpenExitBattleWindow(false);
    if (FighterRegistry* battle = FighterRegistry::instance()) battle->EndBattle();
}

void ExitBattleControl::StayInBattle() {
    if (CombatUI* ui = CombatUI::instance()) ui->OpenExitBattleWindow(false);
}

}  // namespace qm
