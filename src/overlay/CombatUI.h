#pragma once

#include <string>

#include "combat/FighterOverlay.h"
#include "framework/Singleton.h"
#include "platform/core/Ref.h"

namespace qm {

class GameObject;
class Image;
class Text;

/// The player's battle overlay: experience bar, level, kills, coins, the
/// revival offer and the kill feed. Fighters call into it; it holds no game
/// rules. Every widget is scene data and may be left empty.
class CombatUI : public Singleton<CombatUI, FighterOverlay> {
public:
    Ref<Image> currentExpSlider;         ///< filled image: experience toward the next level, 0..1
    Ref<Text> currentLvl;                ///< the player's in-battle level
    Ref<Text> killCount;                 ///< the player's kills in this battle
    Ref<Text> coinsCount;                ///< the coins the player's fighter counted
    Ref<GameObject> resurrectionWindow;  ///< the revival offer

    ~CombatUI() override;

    void UpdateExpSlider(float _amount) override;
    void UpdateCurrentLvl(int _lvl) override;
    void UpdateKillCount(int count) override;
    void UpdateCoinsCount(int count) override;
    void ResurrectionWindowActiv(bool state) override;
};

}  // namespace qm
