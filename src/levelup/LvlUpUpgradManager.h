#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "combat/LevelChoices.h"
#include "framework/Singleton.h"
#include "framework/Spells.h"
#include "framework/Upgrads.h"
#include "platform/core/Ref.h"

namespace qm {

class CharacterStats;
class LvlUpUpgradButton;
class SkillButton;

/// Pays out every in-battle level as a choice among three gains: spells at
/// levels 2, 4 and 6, passive upgrades at every other level. A bot takes one
/// of the three at once; the player is shown them on the overlay's choice
/// panel, one level at a time, the oldest level first. One per battle scene.
///
/// A pool with fewer than three entries offers what it has (logged once);
/// an empty pool offers nothing and the level's choice is spent unused, so
/// later levels still get theirs.
class LvlUpUpgradManager : public Singleton<LvlUpUpgradManager, LevelChoices> {
public:
    static constexpr int kOfferSize = 3;

    std::vector<Upgrads::UpgradType> upgradTypesList;  ///< the upgrade pool; scene data, never changed
    std::vector<Spells::SpellType> spellTypes;         ///< the spell pool; scene data, never changed
    std::array<Ref<LvlUpUpgradButton>, kOfferSize> lvlUpUpgradButtonMas;  ///< the choice panel's buttons
    std::array<Ref<SkillButton>, kOfferSize>
        skillButtonsMas;  ///< the player's spell buttons, in button order

    ~LvlUpUpgradManager() override;

    /// Draws three different entries of the pool for level `LvL` (spells at 2,
    /// 4 and 6): a bot takes one at random at once, the player is shown them.
    void PassiveUpgradeDefinition(int LvL, CharacterStats* _characterStats) override;
    /// The player's pick of offer entry `numButton` (0..2); ignored when no
    /// offer is open or the entry does not exist. Offers the next pending
    /// level's choice, if any.
    void ChooseGain(int numButton);
    /// Applies an upgrade to the fighter and spends one choice.
    void ApplicationUpgrad(Upgrads::UpgradType _upgradType, CharacterStats* _characterStats);
    /// Teaches the fighter a new copy of a spell and spends one choice; the
    /// player's spells of the levels 2, 4 and 6 go on spell buttons 0, 1 and 2.
    void ApplicationSpell(Spells::SpellType _spellType, CharacterStats* _characterStats);

    /// Whether the player has an offer waiting for a pick.
    bool offerOpen() const { return offerOpen_; }

    /// Whether level `LvL`'s choice is a spell choice.
    static bool IsSpellLevel(int LvL) { return LvL == 2 || LvL == 4 || LvL == 6; }

protected:
    void OnClone(const CloneMap& map) override;

private:
    template <class T>
    std::vector<T> Draw(const std::vector<T>& pool, std::string_view poolName, int LvL);
    void ShowOffer(const std::vector<std::string_view>& names, bool spells);
    /// Spends a choice that could not be offered and moves on to the next one.
    void SkipChoice(CharacterStats& fighter);

    std::vector<Upgrads::UpgradType> saveUpgradMas;  // the player's current upgrade offer
    std::vector<Spells::SpellType> saveSpellMas;     // the player's current spell offer
    bool isSpell = false;                            // the current offer is a spell offer
    bool offerOpen_ = false;
    bool shortPoolReported_ = false;
};

}  // namespace qm
