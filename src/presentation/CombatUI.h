#pragma once

#include <string>

#include "framework/Singleton.h"
#include "platform/core/Ref.h"

namespace qm {

class GameObject;
class Image;
class Text;

/// The player's battle overlay: experience bar, level, kills, coins, the
/// revival offer and the kill feed. Fighters call into it; it holds no game
/// rules. Every widget is scene data and may be left empty.
class CombatUI : public Singleton<CombatUI> {
public:
    Ref<Image> currentExpSlider;         ///< filled image: experience toward the next level, 0..1
    Ref<Text> currentLvl;                ///< the player's in-battle level
    Ref<Text> killCount;                 ///< the player's kills in this battle
    Ref<Text> coinsCount;                ///< the coins the player's fighter counted
    Ref<GameObject> resurrectionWindow;  ///< the revival offer

    ~CombatUI() override;

    void UpdateExpSlider(float _amount);
    void UpdateCurrentLvl(int _lvl);
    void UpdateKillCount(int count);
    void UpdateCoinsCount(int count);
    void ResurrectionWindowActiv(bool state);

    /// One kill-feed line; the battle scene's overlay implements it with the
    /// kill feed's template.
    virtual void MurderReport(std::string killerName, std::string deadName) = 0;
};

}  // namespace qm
