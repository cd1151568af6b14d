#include "overlay/CombatUI.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qm {
namespace {
void Show(const Ref<Text>& label, int value) {
    if (Text* text = label.Get()) text->SetText(std::to_string(value));
}
}  // namespace

CombatUI::~CombatUI() = default;

void CombatUI::UpdateExpSlider(float _amount) {
    if (Image* bar = currentExpSlider.Get()) bar->SetFillAmount(_amount);
}

void CombatUI::UpdateCurrentLvl(int _lvl) { Show(currentLvl, _lvl); }
void CombatUI::UpdateKillCount(int count) { Show(killCount, count); }
void CombatUI::UpdateCoinsCount(int count) { Show(coinsCount, count); }

void CombatUI::ResurrectionWindowActiv(bool state) {
    if (GameObject* window = resurrectionWindow.Get()) window->SetActive(state);
}

}  // namespace qm
