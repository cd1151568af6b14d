#pragma once

#include <array>
#include <cstdint>

#include "framework/SceneTravel.h"
#include "framework/Singleton.h"
#include "overlay/CombatUI.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEvent.h"

namespace qm {

class GameObject;
class Image;
class SkillButton;
class Text;

/// The end-of-battle window's contents and controls: the coins and
/// experience earned, the spells learned in this battle, the kills, the
/// battle's length after an endless battle or the other mode's panel, and
/// the three ways out (to the menu, another battle, a doubled reward after a
/// rewarded video). The battle manager fills it when the battle ends; the
/// overlay shows it (CombatUI::OpenWinWindow). It sits on an object that
/// stays active, while its widgets live in the window.
///
/// It knows neither the battle nor the advertising: the manager hands it the
/// values it shows, and its controls raise events that the scene binds.
class EndBattleWindow : public Singleton<EndBattleWindow> {
public:
    static constexpr int kSkillSlots = CombatUI::kSpellButtons;
    /// The battle modes as the battle manager numbers them (its TypeBattle).
    static constexpr std::int32_t kDeadlyBattle = 0;
    static constexpr std::int32_t kBattleRoyale = 1;

    std::array<Ref<Image>, kSkillSlots> endSkillMass;      ///< icon of learned spell i
    std::array<Ref<GameObject>, kSkillSlots> endSkillObj;  ///< slot i of the learned-spell row
    /// The overlay's spell buttons, in learning order (the level-up choices'
    /// `skillButtonsMas`): a button whose icon holds a picture has its spell.
    std::array<Ref<SkillButton>, kSkillSlots> skillButtons;
    Ref<GameObject> battleRoyaleInfo;  ///< shown after a battle of mode battleRoyale
    Ref<GameObject> deadlyBattle;      ///< shown after a battle of mode deadlyBattle; holds playTimer
    Ref<GameObject> countRatingObj;    ///< the rating row
    Ref<Text> countKill;
    Ref<Text> playTimer;  ///< the battle's length, "h:m:s"
    Ref<Text> countCoins;
    Ref<Text> countExp;
    Ref<Text> countRating;
    Ref<GameObject> x2Button;  ///< the offer of a rewarded video for a doubled reward

    /// Raised by ExitBattle and RestartBattle before the scene is left: the
    /// scene binds the advertising's count of battles toward an ad break.
    UiEvent<> onLeaving;
    /// Raised by AdsBonus: the scene binds the rewarded video for the doubled reward.
    UiEvent<> onAdsBonus;
    /// Raised by GrantDoubledReward: the battle manager binds BustRevard.
    UiEvent<> onRewardDoubled;
    /// How ExitBattle and RestartBattle leave; the game goes through the loader.
    SceneTravel travel = TravelThroughLoader;

    ~EndBattleWindow() override;

    /// The reward texts: `_coins` and `_exp` in decimal; the rating row shown
    /// with `_rating` only when it is above 0.
    void EndRevardResult(int _coins, int _exp, int _rating);
    /// The learned-spell row: slot i shown with button i's icon while that
    /// icon holds a picture (its spell was learned), hidden otherwise.
    void EndSkillList();
    /// The kill text: the player's kills in this battle, in decimal.
    void EndCountKill(int killCount);
    /// The mode's block: after kDeadlyBattle the length `roundTime` (seconds)
    /// as "h:m:s", after kBattleRoyale that mode's panel; any other mode
    /// changes nothing.
    void EndBattleInfo(std::int32_t typeBattle, float roundTime);

    /// The leave control: counts toward the ad break (onLeaving), then leaves
    /// for the menu through the loader.
    void ExitBattle();
    /// The play-again control: counts toward the ad break, then goes through
    /// the loader into a fresh battle.
    void RestartBattle();
    /// The x2 control: asks for the rewarded video (onAdsBonus) while the
    /// doubled reward is still on offer.
    void AdsBonus();
    /// A finished bonus video's reward: the battle's reward once more
    /// (onRewardDoubled), then the x2 control hidden. Once per window: with
    /// the control already gone it grants nothing.
    void GrantDoubledReward();
    /// Whether the doubled reward is still on offer (the x2 control is shown).
    bool doubledRewardOffered() const;

protected:
    void OnClone(const CloneMap& map) override;

private:
    void Leave(std::string_view target);

    bool leaving_ = false;
};

}  // namespace qm
