/*
 * Turns calls from the battle into changes of the overlay's widgets: a number becomes text, a
 * fraction becomes a bar fill and a flag switches an object on or off. Callers hold no widgets
 * themselves; each call looks its reference up anew. The kill feed works differently, since it
 * clones a template and leaves the new line to run by itself.
 */
#include "overlay/CombatUI.h"

#include "framework/GameAssets.h"
#include "overlay/KillFeedEntry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qm {
namespace {
void Show(const Ref<Text>& label, int value) {
    if (Text* text = label.Get()) text->SetText(std::to_string(value));
}
void SetShown(const Ref<GameObject>& object, bool state) {
    if (GameObject* shown = object.Get()) shown->SetActive(state);
}
}  // namespace

CombatUI::~CombatUI() = default;

// Points a copied overlay at its own copies of the widgets instead of the original's. A new Ref
// field needs its line here too.
void CombatUI::OnClone(const CloneMap& map) {
    map.Remap(currentExpSlider);
    map.Remap(currentLvl);
    map.Remap(killList);
    map.Remap(killCount);
    map.Remap(coinsCount);
    map.Remap(newSkillList);
    for (Ref<GameObject>& button : skillButtonList) map.Remap(button);
    map.Remap(winWindow);
    map.Remap(resurrectionWindow);
    map.Remap(exitBattleWindow);
}

void CombatUI::UpdateExpSlider(float _amount) {
    if (Image* bar = currentExpSlider.Get()) bar->SetFillAmount(_amount);
}

void CombatUI::UpdateCurrentLvl(int _lvl) { Show(currentLvl, _lvl); }
void CombatUI::UpdateKillCount(int count) { Show(killCount, count); }
void CombatUI::UpdateCoinsCount(int count) { Show(coinsCount, count); }

void CombatUI::ResurrectionWindowActiv(bool state) { SetShown(resurrectionWindow, state); }
void CombatUI::ActivNewSkillList(bool state) { SetShown(newSkillList, state); }
void CombatUI::OpenWinWindow(bool state) { SetShown(winWindow, state); }
void CombatUI::OpenExitBattleWindow(bool state) { SetShown(exitBattleWindow, state); }

void CombatUI::OpenSpellButton(int numButton) {
    // Checked before the cast below: -1 as a std::size_t would be a huge index, far past the
    // array's three entries.
    if (numButton < 0 || numButton >= kSpellButtons) {
        Log::Error("CombatUI::OpenSpellButton(" + std::to_string(numButton) +
                   "): the spell buttons are 0, 1 and 2");
        return;
    }
    SetShown(skillButtonList[static_cast<std::size_t>(numButton)], true);
}

void CombatUI::MurderReport(std::string killerName, std::string deadName) {
    GameAssets* assets = GameAssets::instance();
    const GameObject* original = assets ? assets->mrderReport.Get() : nullptr;
    if (!original) return;
    // The origin is only a temporary place, because the line is put under the feed later.
    GameObject* entry = Instantiate(original, Vector3::zero(), Quaternion::identity());
    // The entry moves itself under `killList` when it starts.
    if (auto* line = entry->GetComponent<KillFeedEntry>())
        line->StartLoadInfo(std::move(killerName), std::move(deadName));
}

}  // namespace qm
