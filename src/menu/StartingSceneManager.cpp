/*
 * Brings the menu to its first complete state, then credits experience that was left under a
 * preference key. Start fixes the order: equipment, summed stats, screen, experience. The key
 * works as a one-time hand-over, because AddExp resets it once the amount is credited.
 */
#include "menu/StartingSceneManager.h"

#include <string>

#include "framework/SceneFlow.h"
#include "menu/EquipmentWindow.h"
#include "menu/StartingSceneUI.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "profile/PlayerProfile.h"

namespace qm {

void StartingSceneManager::Start() {
    if (EquipmentWindow* equipment = EquipmentWindow::instance()) {
        equipment->StartLoadEquipmentItem();
        equipment->StartEquipmentCharacter();
    }
    if (PlayerProfile* profile = PlayerProfile::instance()) profile->UpdatePlayerParam();
    // The first refresh shows the summed stats, so it waits for them.
    if (StartingSceneUI* screen = StartingSceneUI::instance()) screen->ScreenStart();
    // Comes last, so a level-up it causes meets a screen that is already filled.
    AddExp();
}

void StartingSceneManager::AddExp() {
    const int exp = PlayerPrefs::GetInt(SceneFlow::kPlayerExpKey, 0);
    if (exp == 0) return;
    if (exp < 0) {
        Log::Error("StartingSceneManager: \"PlayerExp\" holds " + std::to_string(exp) +
                   "; battles only add experience, so it is cleared and nothing is credited");
        PlayerPrefs::SetInt(SceneFlow::kPlayerExpKey, 0);
        return;
    }
    PlayerProfile* profile = PlayerProfile::instance();
    if (!profile) return;  // kept for a menu that has a profile
    profile->AddCurrentAccountLevelExp(exp);
    // Without this reset the next menu start would credit the same amount again.
    PlayerPrefs::SetInt(SceneFlow::kPlayerExpKey, 0);
}

}  // namespace qm
