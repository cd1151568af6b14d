/*
 * Keeps the chosen battle mode in one stored preference and shows it on two toggles. A toggle
 * coming on goes through ChooseMode, which checks the value and writes the key, while Start reads
 * it back through ChosenMode.
 */
#include "menu/ModeSelection.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Toggle.h"

namespace qm {

BattleSceneManager::TypeBattle ModeSelection::ChosenMode() {
    const int stored = PlayerPrefs::GetInt(kTypeBattleKey, BattleSceneManager::deadlyBattle);
    // Compared rather than cast, so a stored number that is no mode becomes deadlyBattle.
    return stored == BattleSceneManager::battleRoyale ? BattleSceneManager::battleRoyale
                                                      : BattleSceneManager::deadlyBattle;
}

void ModeSelection::ChooseMode(int mode) {
    if (mode != BattleSceneManager::deadlyBattle && mode != BattleSceneManager::battleRoyale) {
        Log::Error("ModeSelection: " + std::to_string(mode) + " is no battle mode; the choice stays");
        return;
    }
    // An unchanged choice is not written again. A default of deadlyBattle here would make a first
    // choice of that mode look already stored.
    if (PlayerPrefs::GetInt(kTypeBattleKey, -1) == mode) return;
    PlayerPrefs::SetInt(kTypeBattleKey, mode);
}

void ModeSelection::OnDeadlyBattleToggled(bool isOn) {
    if (isOn) ChooseMode(BattleSceneManager::deadlyBattle);
}

void ModeSelection::OnBattleRoyaleToggled(bool isOn) {
    if (isOn) ChooseMode(BattleSceneManager::battleRoyale);
}

void ModeSelection::Start() {
    Toggle* chosen = ChosenMode() == BattleSceneManager::battleRoyale ? toggleBattleRoyale.Get()
                                                                      : toggleDeadlyBattle.Get();
    // Set without notifying, so showing the choice does not count as making one.
    if (chosen) chosen->SetIsOnWithoutNotify(true);
}

void ModeSelection::OnClone(const CloneMap& map) {
    map.Remap(toggleDeadlyBattle);
    map.Remap(toggleBattleRoyale);
}

}  // namespace qm
