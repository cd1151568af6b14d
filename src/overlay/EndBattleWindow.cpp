/*
 * Fills the end-of-battle window and handles its buttons. The battle's end pushes rewards, kills,
 * mode and learned spells in through separate calls that do not depend on each other's order. Both
 * ways out share one path that works a single time, and the doubled reward uses the visibility of
 * its button as the record of whether it can still be paid.
 */
#include "overlay/EndBattleWindow.h"

#include <string>

#include "overlay/SkillButton.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/BattleTime.h"

namespace qm {
namespace {
void Write(const Ref<Text>& label, std::string text) {
    if (Text* shown = label.Get()) shown->SetText(std::move(text));
}
void SetShown(const Ref<GameObject>& object, bool state) {
    if (GameObject* shown = object.Get()) shown->SetActive(state);
}
}  // namespace

EndBattleWindow::~EndBattleWindow() = default;

void EndBattleWindow::OnClone(const CloneMap& map) {
    for (Ref<Image>& icon : endSkillMass) map.Remap(icon);
    for (Ref<GameObject>& slot : endSkillObj) map.Remap(slot);
    for (Ref<SkillButton>& button : skillButtons) map.Remap(button);
    map.Remap(battleRoyaleInfo);
    map.Remap(deadlyBattle);
    map.Remap(countRatingObj);
    map.Remap(countKill);
    map.Remap(playTimer);
    map.Remap(countCoins);
    map.Remap(countExp);
    map.Remap(countRating);
    map.Remap(x2Button);
    onLeaving.Remap(map);
    onAdsBonus.Remap(map);
    onRewardDoubled.Remap(map);
}

void EndBattleWindow::EndRevardResult(int _coins, int _exp, int _rating) {
    Write(countCoins, std::to_string(_coins));
    Write(countExp, std::to_string(_exp));
    // Zero or a loss hides the row and leaves its old text untouched; a rating of 15 shows the row
    // and writes "15".
    if (_rating <= 0) {
        SetShown(countRatingObj, false);
        return;
    }
    SetShown(countRatingObj, true);
    Write(countRating, std::to_string(_rating));
}

void EndBattleWindow::EndSkillList() {
    // The three arrays run in parallel: button 1's picture goes to slot 1. A missing button or
    // icon counts as not learned, so with only the first spell learned, slot 0 is shown and slots
    // 1 and 2 are hidden.
    for (std::size_t i = 0; i < skillButtons.size(); ++i) {
        const SkillButton* button = skillButtons[i].Get();
        const Image* learned = button ? button->imageSkill.Get() : nullptr;
        // A spell button gets its picture only when a spell is bound to it.
        if (learned && learned->sprite()) {
            SetShown(endSkillObj[i], true);
            if (Image* icon = endSkillMass[i].Get()) icon->SetSprite(learned->sprite());
        } else {
            SetShown(endSkillObj[i], false);
        }
    }
}

void EndBattleWindow::EndCountKill(int killCount) { Write(countKill, std::to_string(killCount)); }

void EndBattleWindow::EndBattleInfo(std::int32_t typeBattle, float roundTime) {
    // The two panels exclude each other, so each branch also hides the other one. The round time
    // is read only for kDeadlyBattle.
    if (typeBattle == kBattleRoyale) {
        SetShown(battleRoyaleInfo, true);
        SetShown(deadlyBattle, false);
    } else if (typeBattle == kDeadlyBattle) {
        SetShown(battleRoyaleInfo, false);
        SetShown(deadlyBattle, true);
        Write(playTimer, BattleTimeText(roundTime));
    }
}

void EndBattleWindow::ExitBattle() { Leave(kMenuSceneName); }
void EndBattleWindow::RestartBattle() { Leave(kBattleSceneName); }

void EndBattleWindow::Leave(std::string_view target) {
    // The scene changes at the end of the frame; a second press before then
    // would count a second battle toward the ad break and ask for a second load.
    if (leaving_) return;
    // Set before the event, so a listener that calls back into either exit is turned away too.
    // Nothing here clears it again.
    leaving_ = true;
    onLeaving.Invoke();
    if (travel) travel(target);
}

// An empty x2Button reads as no offer, so without that widget neither the video request nor the
// grant goes through.
bool EndBattleWindow::doubledRewardOffered() const {
    const GameObject* offer = x2Button.Get();
    return offer && offer->activeSelf();
}

void EndBattleWindow::AdsBonus() {
    if (doubledRewardOffered()) onAdsBonus.Invoke();
}

void EndBattleWindow::GrantDoubledReward() {
    // Two videos started before the first one ended would otherwise both pay.
    if (!doubledRewardOffered()) return;
    onRewardDoubled.Invoke();
    // Hiding the button is what marks the reward as paid; the check above fails from then on.
    SetShown(x2Button, false);
}

}  // namespace qm
