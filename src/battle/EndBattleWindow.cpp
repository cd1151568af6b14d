/*
 * Fills the widgets of the window shown after a battle. Rewards arrive as arguments, while spells,
 * kills and mode are read from the level-up and battle managers at the moment of each call. The
 * methods share nothing but the widgets, so they can run in any order, and running one again
 * overwrites what it showed before.
 */
#include "battle/EndBattleWindow.h"

#include <string>

#include "battle/BattleSceneManager.h"
#include "combat/CharacterStats.h"
#include "levelup/LvlUpUpgradManager.h"
#include "overlay/SkillButton.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/BattleTime.h"

namespace qm {
namespace {

void SetNumber(const Ref<Text>& label, int value) {
    if (Text* text = label.Get()) text->SetText(std::to_string(value));
}

void SetShown(const Ref<GameObject>& object, bool state) {
    if (GameObject* shown = object.Get()) shown->SetActive(state);
}

}  // namespace

EndBattleWindow::~EndBattleWindow() = default;

// Every widget reference the class declares is passed through the map, so a widget added to the
// header needs its line here as well.
void EndBattleWindow::OnClone(const CloneMap& map) {
    for (Ref<Image>& icon : endSkillMass) map.Remap(icon);
    for (Ref<GameObject>& slot : endSkillObj) map.Remap(slot);
    map.Remap(battleRoyaleInfo);
    map.Remap(deadlyBattle);
    map.Remap(countRatingObj);
    map.Remap(countKill);
    map.Remap(playTimer);
    map.Remap(countCoins);
    map.Remap(countExp);
    map.Remap(countRating);
    map.Remap(x2Button);
}

void EndBattleWindow::EndRevardResult(int _coins, int _exp, int _rating) {
    SetNumber(countCoins, _coins);
    SetNumber(countExp, _exp);
    // A zero or negative rating hides the row and leaves its old number in place; the row is
    // switched on again below because an earlier call may have hidden it.
    if (_rating <= 0) {
        SetShown(countRatingObj, false);
        return;
    }
    SetShown(countRatingObj, true);
    SetNumber(countRating, _rating);
}

void EndBattleWindow::EndSkillList() {
    const LvlUpUpgradManager* choices = LvlUpUpgradManager::instance();
    for (std::size_t i = 0; i < endSkillObj.size(); ++i) {
        const SkillButton* button = choices ? choices->skillButtonsMas[i].Get() : nullptr;
        // The sprite on the button's image is the only sign of a learned spell, so a missing
        // manager, button or image counts as not learned and hides the slot.
        const Image* icon = button ? button->imageSkill.Get() : nullptr;
        const bool learned = icon && icon->sprite();
        SetShown(endSkillObj[i], learned);
        if (!learned) continue;
        if (Image* slot = endSkillMass[i].Get()) slot->SetSprite(icon->sprite());
    }
}

void EndBattleWindow::EndCountKill() {
    const BattleSceneManager* battle = BattleSceneManager::instance();
    const CharacterStats* player = battle ? battle->playerStats.Get() : nullptr;
    SetNumber(countKill, player ? player->killCount : 0);
}

void EndBattleWindow::EndBattleInfo() {
    const BattleSceneManager* battle = BattleSceneManager::instance();
    if (!battle) return;
    // A mode without a case here leaves both blocks as they were.
    switch (battle->typeBattle) {
        case BattleSceneManager::battleRoyale:
            SetShown(battleRoyaleInfo, true);
            SetShown(deadlyBattle, false);
            break;
        case BattleSceneManager::deadlyBattle:
            SetShown(battleRoyaleInfo, false);
            SetShown(deadlyBattle, true);
            if (Text* text = playTimer.Get()) text->SetText(BattleTimeText(battle->roundTime));
            break;
    }
}

}  // namespace qm
