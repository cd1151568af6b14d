#pragma once

#include <array>
#include <string>

#include "combat/FighterOverlay.h"
#include "framework/Singleton.h"
#include "platform/core/Ref.h"

namespace qm {

class GameObject;
class Image;
class Text;

/// The player's battle overlay: experience bar, level, kills, coins, the
/// three spell buttons, the level-up choice panel, the end, revival and exit
/// windows and the kill feed's container. Fighters, the level-up choices, the
/// battle and advertising call into it; it holds no game rules. Every widget
/// is scene data and may be left empty, which skips what it would show.
class CombatUI : public Singleton<CombatUI, FighterOverlay> {
public:
    static constexpr int kSpellButtons = 3;

    Ref<Image> currentExpSlider;   ///< filled image: experience toward the next level, 0..1
    Ref<Text> currentLvl;          ///< the player's in-battle level
    Ref<GameObject> killList;      ///< container the kill-feed entries append themselves to
    Ref<Text> killCount;           ///< the player's kills in this battle
    Ref<Text> coinsCount;          ///< the coins the player's fighter counted
    Ref<GameObject> newSkillList;  ///< the level-up choice panel with its three choice buttons
    /// The spell buttons' objects, index = the button's `numButton`; hidden
    /// when the battle starts and shown one by one as spells are learned.
    std::array<Ref<GameObject>, kSpellButtons> skillButtonList;
    Ref<GameObject> winWindow;           ///< the end-of-battle window
    Ref<GameObject> resurrectionWindow;  ///< the revival offer
    Ref<GameObject> exitBattleWindow;    ///< the exit window

    ~CombatUI() override;

    void UpdateExpSlider(float _amount) override;
    void UpdateCurrentLvl(int _lvl) override;
    void UpdateKillCount(int count) override;
    void UpdateCoinsCount(int count) override;
    void ResurrectionWindowActiv(bool state) override;
    /// Clones GameAssets' kill-feed template at the world origin and hands
    /// the entry the two names; nothing without a template.
    void MurderReport(std::string killerName, std::string deadName) override;

    /// Shows or hides the level-up choice panel.
    void ActivNewSkillList(bool state);
    /// Shows spell button `numButton` (0..2); nothing hides it again.
    void OpenSpellButton(int numButton);
    /// Shows or hides the end-of-battle window.
    void OpenWinWindow(bool state);
    /// Shows or hides the exit window.
    void OpenExitBattleWindow(bool state);

protected:
    void OnClone(const CloneMap& map) override;
};

}  // namespace qm
