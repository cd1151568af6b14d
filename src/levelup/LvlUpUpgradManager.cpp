/*
 * Turns a gained level into an offer drawn from a pool and then into a change on the fighter.
 * PassiveUpgradeDefinition draws the offer; a bot's entry is applied at once, while the player's
 * is stored until ChooseGain is called with a button index. Applying a gain takes one point off
 * levelingPoints, and ChooseGain opens the next offer while points remain. The level an offer
 * belongs to is derived from lvl and levelingPoints, so the order of reading and lowering the
 * points matters.
 */
#include "levelup/LvlUpUpgradManager.h"

#include <string>

#include "combat/CharacterStats.h"
#include "framework/ConfigsManager.h"
#include "overlay/CombatUI.h"
#include "overlay/LvlUpUpgradButton.h"
#include "overlay/SkillButton.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/SpriteManager.h"
#include "spells/ISpell.h"
#include "spells/SpellFactory.h"
#if __has_include("localization/Localization.h")
#include "localization/Localization.h"
#define QM_HAS_LOCALIZATION 1
#endif

namespace qm {
namespace {

constexpr const char* kPlayerTag = "Player";

void ShowChoicePanel(bool state) {
    if (CombatUI* ui = CombatUI::instance()) ui->ActivNewSkillList(state);
}

// Gives empty text when localization is not built in or no Localization is found; the label is
// then blank.
std::string LocalizedName(std::string_view group, std::string_view key) {
#ifdef QM_HAS_LOCALIZATION
    if (Localization* texts = Localization::instance()) {
        return texts->TakeTextLocalization(std::string(group), std::string(key));
    }
#else
    (void)group;
    (void)key;
#endif
    return {};
}

// The spell button of the choice level `c`: its first, second and third
// spell level.
int SpellButtonFor(int c) {
    switch (c) {
        case 2:
            return 0;
        case 4:
            return 1;
        case 6:
            return 2;
        default:
            // No button belongs to this level; ApplicationSpell stops there, with the spell
            // already taught.
            return -1;
    }
}

}  // namespace

LvlUpUpgradManager::~LvlUpUpgradManager() = default;

void LvlUpUpgradManager::OnClone(const CloneMap& map) {
    for (Ref<LvlUpUpgradButton>& button : lvlUpUpgradButtonMas) map.Remap(button);
    for (Ref<SkillButton>& button : skillButtonsMas) map.Remap(button);
}

template <class T>
std::vector<T> LvlUpUpgradManager::Draw(const std::vector<T>& pool, std::string_view poolName, int LvL) {
    // The flag is shared by both pools, so after one report a short second pool is not logged.
    if (pool.size() < static_cast<std::size_t>(kOfferSize) && !shortPoolReported_) {
        shortPoolReported_ = true;
        Log::Error("LvlUpUpgradManager: the " + std::string(poolName) + " pool holds " +
                   std::to_string(pool.size()) + " entries, fewer than the " + std::to_string(kOfferSize) +
                   " a choice offers (level " + std::to_string(LvL) +
                   "); offering what there is. Give the scene's pools at least three entries each");
    }
    // Drawn entries are erased from a copy, which keeps the scene's pool whole and stops one
    // position from being drawn twice. A pool of two gives an offer of two.
    std::vector<T> scratch = pool;
    std::vector<T> offer;
    while (offer.size() < static_cast<std::size_t>(kOfferSize) && !scratch.empty()) {
        // The result is used as an index, so this relies on the upper bound being exclusive.
        const int i = Random::Range(0, static_cast<int>(scratch.size()));
        offer.push_back(scratch[static_cast<std::size_t>(i)]);
        scratch.erase(scratch.begin() + i);
    }
    return offer;
}

void LvlUpUpgradManager::PassiveUpgradeDefinition(int LvL, CharacterStats* _characterStats) {
    if (!_characterStats) return;
    CharacterStats& fighter = *_characterStats;
    const bool player = fighter.isPlayer;
    // Opened before the draw; if the pool turns out empty, SkipChoice closes it again.
    if (player) ShowChoicePanel(true);

    const bool spells = IsSpellLevel(LvL);
    // Filled in the same order as the offer, so one index means the same entry in both.
    std::vector<std::string_view> names;
    std::vector<Spells::SpellType> spellOffer;
    std::vector<Upgrads::UpgradType> upgradOffer;
    if (spells) {
        spellOffer = Draw(spellTypes, "spell", LvL);
        for (Spells::SpellType type : spellOffer) names.push_back(Spells::Name(type));
    } else {
        upgradOffer = Draw(upgradTypesList, "upgrade", LvL);
        for (Upgrads::UpgradType type : upgradOffer) names.push_back(Upgrads::Name(type));
    }
    if (names.empty()) {
        SkipChoice(fighter);
        return;
    }

    // A bot's path ends before any saved offer state is touched, so a bot levelling up leaves the
    // player's open offer alone.
    if (!player) {
        const std::size_t k = static_cast<std::size_t>(Random::Range(0, static_cast<int>(names.size())));
        if (spells) {
            ApplicationSpell(spellOffer[k], &fighter);
        } else {
            ApplicationUpgrad(upgradOffer[k], &fighter);
        }
        return;
    }

    ShowOffer(names, spells);
    if (spells) {
        saveSpellMas = std::move(spellOffer);
    } else {
        saveUpgradMas = std::move(upgradOffer);
    }
    // Tells ChooseGain which saved list is current; the other may still hold an older offer.
    isSpell = spells;
    offerOpen_ = true;
}

void LvlUpUpgradManager::ShowOffer(const std::vector<std::string_view>& names, bool spells) {
    SpriteManager* sprites = SpriteManager::instance();
    const std::string_view group = spells ? "Spells" : "Upgrads";
    // Button p shows entry p, the same index ChooseGain uses to find the pick.
    for (std::size_t p = 0; p < lvlUpUpgradButtonMas.size(); ++p) {
        LvlUpUpgradButton* button = lvlUpUpgradButtonMas[p].Get();
        if (!button) continue;
        // Only a short pool leaves a button without an entry; it is hidden
        // rather than showing the previous offer's.
        const bool offered = p < names.size();
        button->gameObject().SetActive(offered);
        if (!offered) continue;
        if (Image* image = button->upgradImage.Get()) {
            // Without a SpriteManager the image is cleared, so no icon of an earlier offer stays.
            image->SetSprite(sprites ? sprites->TakeSprite(SpriteManager::kIcons, names[p]) : nullptr);
        }
        if (Text* label = button->upgradName.Get()) label->SetText(LocalizedName(group, names[p]));
    }
}

void LvlUpUpgradManager::SkipChoice(CharacterStats& fighter) {
    fighter.levelingPoints -= 1;
    if (!fighter.isPlayer) return;
    offerOpen_ = false;
    ShowChoicePanel(false);
    // Each skip lowers the points, so the recursion ends even when both pools are empty. With lvl
    // 5 and 2 points left, the next offer is for level 5 - 2 + 1 = 4.
    if (fighter.levelingPoints > 0) {
        PassiveUpgradeDefinition(fighter.lvl - fighter.levelingPoints + 1, &fighter);
    }
}

void LvlUpUpgradManager::ChooseGain(int numButton) {
    // The panel hides at the first press, so an offer is paid out once.
    if (!offerOpen_) return;
    const std::size_t offered = isSpell ? saveSpellMas.size() : saveUpgradMas.size();
    // A rejected index returns with the offer still open, so another button can be pressed.
    if (numButton < 0 || static_cast<std::size_t>(numButton) >= offered) {
        Log::Error("LvlUpUpgradManager::ChooseGain(" + std::to_string(numButton) + "): the offer has " +
                   std::to_string(offered) + " entries");
        return;
    }
    // Closed before the gain is applied, because the call at the end may open the next offer;
    // closing afterwards would hide that one.
    offerOpen_ = false;
    ShowChoicePanel(false);

    GameObject* tagged = FindWithTag(kPlayerTag);
    CharacterStats* player = tagged ? tagged->GetComponent<CharacterStats>() : nullptr;
    if (!player) {
        Log::Error("LvlUpUpgradManager::ChooseGain: no fighter tagged \"Player\"; the pick is dropped");
        return;
    }
    const auto entry = static_cast<std::size_t>(numButton);
    if (isSpell) {
        ApplicationSpell(saveSpellMas[entry], player);
    } else {
        ApplicationUpgrad(saveUpgradMas[entry], player);
    }
    // The pick has already lowered the points. With lvl 4 and 2 left, the next offer is for level
    // 3; with 1 left, it is for level 4.
    if (player->levelingPoints > 0) {
        PassiveUpgradeDefinition(player->lvl - player->levelingPoints + 1, player);
    }
}

void LvlUpUpgradManager::ApplicationUpgrad(Upgrads::UpgradType _upgradType, CharacterStats* _characterStats) {
    if (!_characterStats) return;
    CharacterStats& stats = *_characterStats;
    // Without the configuration the stat stays, but the choice is still spent.
    if (const ConfigsManager* configs = ConfigsManager::instance()) {
        switch (_upgradType) {
            case Upgrads::chanceBleeding:
                stats.chanceBleeding += configs->ChanceBleedingPerLevel;
                break;
            case Upgrads::criticalStrikeChance:
                stats.criticalChance += configs->CriticalChancePerLevel;
                break;
            case Upgrads::damageIncrease:
                // A percentage of the current value, so repeated picks compound: at 10 percent,
                // 100 becomes 110 and then 121.
                stats.damage += stats.damage * configs->DamageIncreasePerLevel / 100.0f;
                break;
            case Upgrads::attackSpeedIncrease:
                // Passed as a fraction: a setting of 20 arrives as 0.2.
                stats.UpdateAttackSpeed(configs->IncreasedAttackSpeedPerLevel / 100.0f);
                break;
            case Upgrads::increasedMoveSpeed:
                stats.movementSpeed += stats.movementSpeed * configs->IncreasedMoveSpeedPerLevel / 100.0f;
                break;
            case Upgrads::increaseMaxHp: {
                // Whole hit points, added to both so the upgrade is no heal.
                const auto gain = static_cast<float>(
                    static_cast<int>(stats.maxHp * configs->MaxHpIncreasePerLevel / 100.0f));
                // At 5 percent, a maxHp of 105 gives 5.25, cut to 5, so 40 of 105 becomes 45 of
                // 110.
                stats.maxHp += gain;
                stats.currentHp += gain;
                break;
            }
            case Upgrads::increaseVampirismEffect:
                stats.vampirism += configs->IncreaseVampirismEffectPerLevel;
                break;
            default:
                // An unknown value changes no stat, but the choice is still spent below.
                Log::Error("LvlUpUpgradManager: no upgrade has the value " +
                           std::to_string(static_cast<int>(_upgradType)));
                break;
        }
    }
    stats.levelingPoints -= 1;
}

void LvlUpUpgradManager::ApplicationSpell(Spells::SpellType _spellType, CharacterStats* _characterStats) {
    if (!_characterStats) return;
    CharacterStats& stats = *_characterStats;
    ISpell* spell = SpellFactory::Attach(stats.gameObject(), _spellType);
    if (spell) stats.spellList.emplace_back(spell);
    // Read before the point is spent. At lvl 4 with 1 point this gives 4 and so button 1; after
    // the decrement it would give 5, which has no button.
    const int choiceLevel = stats.lvl - stats.levelingPoints + 1;
    stats.levelingPoints -= 1;

    // A spell that could not be attached has used up its choice by now, and a bot's spell needs no
    // button.
    if (!spell || !stats.isPlayer) return;
    const int b = SpellButtonFor(choiceLevel);
    if (b < 0) return;
    // Here b is 0, 1 or 2, which fits the three entries of the array.
    if (SkillButton* button = skillButtonsMas[static_cast<std::size_t>(b)].Get()) {
        // Bound before it is shown: showing starts its ticks.
        button->LoadSkill(&stats, _spellType);
    }
    if (CombatUI* ui = CombatUI::instance()) ui->OpenSpellButton(b);
}

}  // namespace qm
