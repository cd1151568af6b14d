#pragma once

#include <string>
#include <string_view>

#include "framework/Singleton.h"

namespace qm {

/// The battle overlay as a fighter sees it. Fighters tell it what happened;
/// the overlay (a higher layer) implements it, so the fighter never depends
/// on the widgets. A scene without an overlay logs "Can't find CombatUI!".
class FighterOverlay : public Singleton<FighterOverlay> {
public:
    static constexpr std::string_view kManagerName = "CombatUI";

    ~FighterOverlay() override;

    /// Experience toward the next level, 0..1.
    virtual void UpdateExpSlider(float _amount) = 0;
    /// The player's in-battle level.
    virtual void UpdateCurrentLvl(int _lvl) = 0;
    /// The player's kills in this battle.
    virtual void UpdateKillCount(int count) = 0;
    /// The coins the player's fighter counted.
    virtual void UpdateCoinsCount(int count) = 0;
    /// Shows or hides the revival offer.
    virtual void ResurrectionWindowActiv(bool state) = 0;
    /// One kill-feed line: the last attacker's name and the victim's.
    virtual void MurderReport(std::string killerName, std::string deadName) = 0;
};

}  // namespace qm
