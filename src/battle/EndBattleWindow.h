#pragma once

#include <array>

#include "framework/Singleton.h"
#include "platform/core/Ref.h"

namespace qm {

class GameObject;
class Image;
class Text;

/// The end-of-battle window's contents: the rewards, the spells learned in
/// this battle, the kills, and the mode's block (the time survived after an
/// endless battle). The battle manager fills it when the battle ends and
/// again after the doubled reward. Every widget is scene data and may be
/// left empty, which skips what it would show.
class EndBattleWindow : public Singleton<EndBattleWindow> {
public:
    static constexpr int kSkillSlots = 3;

    std::array<Ref<Image>, kSkillSlots> endSkillMass;      ///< icon of learned spell i
    std::array<Ref<GameObject>, kSkillSlots> endSkillObj;  ///< slot i of the learned-spell row
    Ref<GameObject> battleRoyaleInfo;  ///< block shown after a battle without reinforcements
    Ref<GameObject> deadlyBattle;      ///< block shown after an endless battle; holds playTimer
    Ref<GameObject> countRatingObj;    ///< the rating row
    Ref<Text> countKill;
    Ref<Text> playTimer;
    Ref<Text> countCoins;
    Ref<Text> countExp;
    Ref<Text> countRating;
    Ref<GameObject> x2Button;  ///< offers the doubled reward

    ~EndBattleWindow() override;

    /// Shows the coins and experience earned; the rating row only for a rating above 0.
    void EndRevardResult(int _coins, int _exp, int _rating);
    /// Shows slot i with the icon of spell button i for every button that has
    /// one (a button gets its icon when its spell is learned); hides the rest.
    void EndSkillList();
    /// Shows the player's kills.
    void EndCountKill();
    /// Shows the block of the battle's mode; after an endless battle with the
    /// battle's duration (BattleTimeText).
    void EndBattleInfo();

protected:
    void OnClone(const CloneMap& map) override;
};

}  // namespace qm
