// The level-up choices paid out level by level: what each level offers, the
// player's queue of pending choices, a bot's instant pick, and what every
// upgrade does to a fighter's numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "levelup/LevelUpFixture.h"
#include "platform/animation/Animator.h"
#include "spells/Shield.h"

namespace qm {
namespace {

using testing::LevelUpTest;

bool IsSpellName(const std::string& name) { return Spells::Parse(name).has_value(); }

TEST_F(LevelUpTest, SpellsAtLevelsTwoFourAndSixUpgradesAtEveryOtherLevel) {
    for (int level = 1; level <= 9; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        player->lvl = level;
        player->levelingPoints = 1;
        rig.choices->PassiveUpgradeDefinition(level, player);
        ASSERT_TRUE(rig.PanelShown());
        const std::vector<std::string> offered = rig.OfferedNames();
        ASSERT_EQ(offered.size(), 3u);
        EXPECT_EQ(std::set<std::string>(offered.begin(), offered.end()).size(), 3u)
            << "three different entries";
        const bool spellLevel = level == 2 || level == 4 || level == 6;
        for (const std::string& name : offered) EXPECT_EQ(IsSpellName(name), spellLevel) << name;
        rig.choices->ChooseGain(0);
        EXPECT_FALSE(rig.PanelShown());
        EXPECT_EQ(player->levelingPoints, 0);
    }
    EXPECT_EQ(player->spellList.size(), 3u);
    EXPECT_EQ(ButtonsShown(), (std::array<bool, 3>{true, true, true}));
}

// Levels 2 and 3 arrive in one gain, level 4 while the first offer is open:
// one offer at a time, the oldest level first, each drawn when it is shown.
TEST_F(LevelUpTest, LevelsGainedTogetherAreOfferedOneAtATimeOldestFirst) {
    ScriptOffer(4, {3, 0, 1});
    player->TakeExp(100 + 200);
    ASSERT_EQ(player->lvl, 3);
    EXPECT_EQ(player->levelingPoints, 2);
    EXPECT_TRUE(rig.PanelShown());
    EXPECT_EQ(rig.OfferedNames(), Names({Spells::acceleration, Spells::shield, Spells::treatment}));
    EXPECT_TRUE(script.empty());

    player->TakeExp(300);
    ASSERT_EQ(player->lvl, 4);
    EXPECT_EQ(player->levelingPoints, 3);
    EXPECT_EQ(rig.OfferedNames(), Names({Spells::acceleration, Spells::shield, Spells::treatment}))
        << "a level gained while the panel is open waits its turn";

    ScriptOffer(Upgrads::kCount, {5, 0, 0});
    rig.choices->ChooseGain(1);
    EXPECT_TRUE(rig.PanelShown()) << "the level-3 choice follows at once";
    EXPECT_EQ(rig.OfferedNames(),
              Names({Upgrads::increaseMaxHp, Upgrads::chanceBleeding, Upgrads::criticalStrikeChance}));
    EXPECT_EQ(ButtonsShown(), (std::array<bool, 3>{true, false, false}));

    ScriptOffer(4, {1, 0, 0});
    const float maxHpBefore = player->maxHp;
    rig.choices->ChooseGain(0);
    EXPECT_FLOAT_EQ(player->maxHp, maxHpBefore + static_cast<float>(static_cast<int>(maxHpBefore / 10.0f)));
    EXPECT_EQ(rig.OfferedNames(), Names({Spells::berserk, Spells::shield, Spells::treatment}))
        << "then the level-4 spells";

    rig.choices->ChooseGain(2);
    EXPECT_FALSE(rig.PanelShown());
    EXPECT_EQ(player->levelingPoints, 0);
    EXPECT_EQ(SpellKinds(*player), Names({Spells::shield, Spells::treatment}));
    EXPECT_EQ(ButtonsShown(), (std::array<bool, 3>{true, true, false}));
    EXPECT_EQ(rig.spellButtons[0]->characterStatsBound(), player);
    EXPECT_EQ(rig.spellButtons[1]->characterStatsBound(), player);
}

// A bot draws and applies its choice on the spot; the player's open offer is
// neither replaced nor shown anything of it.
TEST_F(LevelUpTest, BotTakesItsDrawnPickAtOnceAndLeavesThePlayersOfferAlone) {
    ScriptOffer(4, {0, 0, 0});
    player->TakeExp(100);
    ASSERT_EQ(rig.OfferedNames(), Names({Spells::shield, Spells::berserk, Spells::treatment}));

    CharacterStats* bot = Caster("Bot", {5.0f, 0.0f, 0.0f});
    bot->lvl = 3;
    bot->levelingPoints = 1;
    // damageIncrease, then attackSpeedIncrease, then increasedMoveSpeed; the bot takes the second.
    ScriptOffer(Upgrads::kCount, {2, 2, 2});
    ScriptPick(1);
    rig.choices->PassiveUpgradeDefinition(3, bot);
    EXPECT_FLOAT_EQ(bot->attackSpeed, 1.1f);
    EXPECT_FLOAT_EQ(bot->damage, 10.0f);
    EXPECT_FLOAT_EQ(bot->movementSpeed, 5.0f);
    EXPECT_EQ(bot->levelingPoints, 0);

    bot->lvl = 4;
    bot->levelingPoints = 1;
    ScriptOffer(4, {3, 0, 0});  // acceleration, shield, berserk
    ScriptPick(2);
    rig.choices->PassiveUpgradeDefinition(4, bot);
    EXPECT_EQ(SpellKinds(*bot), Names({Spells::berserk}));
    EXPECT_EQ(bot->levelingPoints, 0);

    EXPECT_TRUE(script.empty());
    EXPECT_TRUE(rig.PanelShown());
    EXPECT_EQ(rig.OfferedNames(), Names({Spells::shield, Spells::berserk, Spells::treatment}));
    EXPECT_EQ(ButtonsShown(), (std::array<bool, 3>{false, false, false})) << "a bot has no buttons";
    rig.choices->ChooseGain(2);
    EXPECT_EQ(SpellKinds(*player), Names({Spells::treatment}));
    EXPECT_EQ(rig.spellButtons[0]->characterStatsBound(), player);
}

TEST_F(LevelUpTest, EveryUpgradeChangesItsStatByTheConfiguredAmount) {
    struct Case {
        const char* name;
        std::vector<Upgrads::UpgradType> taken;
        std::function<void(const CharacterStats&)> check;
    };
    // Growth: 5 points of bleeding and critical chance, 10 % damage, +0.1
    // attack speed, 5 % movement speed, 10 % hit points, 3 points of vampirism.
    const Case cases[] = {
        {"bleeding chance adds points",
         {Upgrads::chanceBleeding},
         [](const CharacterStats& s) { EXPECT_FLOAT_EQ(s.chanceBleeding, 7.0f); }},
        {"critical chance adds points",
         {Upgrads::criticalStrikeChance},
         [](const CharacterStats& s) { EXPECT_FLOAT_EQ(s.criticalChance, 6.0f); }},
        {"damage grows from the current value",
         {Upgrads::damageIncrease, Upgrads::damageIncrease},
         [](const CharacterStats& s) { EXPECT_FLOAT_EQ(s.damage, 121.0f); }},
        {"attack speed and the animation follow",
         {Upgrads::attackSpeedIncrease},
         [](const CharacterStats& s) {
             EXPECT_FLOAT_EQ(s.attackSpeed, 1.1f);
             EXPECT_FLOAT_EQ(s.GetComponent<Animator>()->GetFloat("AttackSpeed"), 1.1f);
         }},
        {"movement speed grows by a share",
         {Upgrads::increasedMoveSpeed},
         [](const CharacterStats& s) { EXPECT_FLOAT_EQ(s.movementSpeed, 5.25f); }},
        {"whole hit points go to both",
         {Upgrads::increaseMaxHp},
         [](const CharacterStats& s) {
             EXPECT_FLOAT_EQ(s.maxHp, 143.0f);
             EXPECT_FLOAT_EQ(s.currentHp, 108.0f);
         }},
        {"hit points truncate toward zero",
         {Upgrads::increaseMaxHp, Upgrads::increaseMaxHp},
         [](const CharacterStats& s) {
             EXPECT_FLOAT_EQ(s.maxHp, 157.0f);  // 143 + 14 (14.3 truncated)
             EXPECT_FLOAT_EQ(s.currentHp, 122.0f);
         }},
        {"vampirism adds points",
         {Upgrads::increaseVampirismEffect},
         [](const CharacterStats& s) { EXPECT_FLOAT_EQ(s.vampirism, 3.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterStats* fighter = Fighter(c.name, {}, 0.0f, [&](CharacterStats& s) {
            s.damage = 100.0f;
            s.maxHp = 130.0f;
            s.currentHp = 95.0f;
            s.chanceBleeding = 2.0f;
            s.criticalChance = 1.0f;
            s.levelingPoints = static_cast<int>(c.taken.size());
        });
        for (Upgrads::UpgradType type : c.taken) rig.choices->ApplicationUpgrad(type, fighter);
        c.check(*fighter);
        EXPECT_EQ(fighter->levelingPoints, 0) << "each upgrade spends one choice";
        fighter->gameObject().SetActive(false);
    }
}

TEST_F(LevelUpTest, TheConfiguredAmountIsReadWhenTheUpgradeIsApplied) {
    player->levelingPoints = 2;
    const float before = player->damage;
    rig.choices->ApplicationUpgrad(Upgrads::damageIncrease, player);
    rig.configs->DamageIncreasePerLevel = 50.0f;
    rig.choices->ApplicationUpgrad(Upgrads::damageIncrease, player);
    EXPECT_FLOAT_EQ(player->damage, before * 1.1f * 1.5f);
}

// The same spell learned at levels 2 and 4 is two components with their own
// timers, on buttons 0 and 1.
TEST_F(LevelUpTest, ASpellTakenAgainIsASecondIndependentCopy) {
    player->lvl = 2;
    player->levelingPoints = 1;
    rig.choices->ApplicationSpell(Spells::shield, player);
    player->lvl = 4;
    player->levelingPoints = 1;
    rig.choices->ApplicationSpell(Spells::shield, player);
    world.Step();  // both start

    EXPECT_EQ(player->gameObject().GetComponents<Shield>().size(), 2u);
    EXPECT_EQ(ButtonsShown(), (std::array<bool, 3>{true, true, false}));
    rig.spellButtons[0]->UseSpell();
    EXPECT_TRUE(player->spellList[0]->ReturnCdState());
    EXPECT_FALSE(player->spellList[1]->ReturnCdState());
    rig.spellButtons[1]->UseSpell();
    EXPECT_TRUE(player->spellList[1]->ReturnCdState());
}

// A kind the game has no class for is logged and learns nothing, but keeps
// its place: the next spell still sits where its button reads.
TEST_F(LevelUpTest, ASpellKindWithoutAClassKeepsItsPlaceInTheList) {
    player->lvl = 2;
    player->levelingPoints = 1;
    rig.choices->ApplicationSpell(static_cast<Spells::SpellType>(Spells::kCount), player);
    EXPECT_EQ(player->levelingPoints, 0);
    EXPECT_EQ(SpellKinds(*player), (std::vector<std::string>{"<none>"}));
    EXPECT_EQ(ButtonsShown(), (std::array<bool, 3>{false, false, false}));
    EXPECT_TRUE(std::any_of(Log::Entries().begin(), Log::Entries().end(), [](const LogEntry& e) {
        return e.message.find("SpellFactory") != std::string::npos;
    }));

    player->lvl = 4;
    player->levelingPoints = 1;
    rig.choices->ApplicationSpell(Spells::treatment, player);
    world.Step();
    EXPECT_EQ(ButtonsShown(), (std::array<bool, 3>{false, true, false}));
    rig.spellButtons[0]->UseSpell();  // bound to nothing
    rig.spellButtons[1]->UseSpell();
    ASSERT_NE(player->spellList[1].Get(), nullptr);
    EXPECT_TRUE(player->spellList[1]->ReturnCdState());
}

TEST_F(LevelUpTest, APickPaysOutOnlyAnOpenOfferAndOnlyOnce) {
    rig.choices->ChooseGain(0);  // nothing offered yet
    EXPECT_TRUE(player->spellList.empty());
    EXPECT_EQ(player->levelingPoints, 0);

    ScriptOffer(4, {0, 0, 0});
    player->TakeExp(100);
    rig.choices->ChooseGain(3);  // no such entry: the offer stays open
    EXPECT_TRUE(rig.PanelShown());
    EXPECT_EQ(player->levelingPoints, 1);

    rig.choices->ChooseGain(0);
    rig.choices->ChooseGain(0);  // a second press on the hidden panel
    EXPECT_EQ(SpellKinds(*player), Names({Spells::shield}));
    EXPECT_EQ(player->levelingPoints, 0);
}

// A pool of two offers two, and the third button is hidden rather than
// showing an old entry; an empty pool spends its level so the next comes.
TEST_F(LevelUpTest, ShortPoolsOfferWhatTheyHold) {
    rig.choices->upgradTypesList = {Upgrads::damageIncrease, Upgrads::increaseMaxHp};
    player->lvl = 3;
    player->levelingPoints = 1;
    Script({Random::RawFor(1, 0, 2), Random::RawFor(0, 0, 1)});
    rig.choices->PassiveUpgradeDefinition(3, player);
    EXPECT_EQ(rig.OfferedNames(), Names({Upgrads::increaseMaxHp, Upgrads::damageIncrease}));
    EXPECT_FALSE(rig.choiceButtons[2]->gameObject().activeSelf());
    rig.choices->ChooseGain(2);
    EXPECT_EQ(player->levelingPoints, 1) << "there is no third entry to take";
    rig.choices->ChooseGain(1);
    EXPECT_EQ(player->levelingPoints, 0);

    rig.choices->spellTypes.clear();
    player->TakeExp(player->maxExp - player->currentExp);  // level 4: no spell to offer
    EXPECT_EQ(player->lvl, 4);
    EXPECT_EQ(player->levelingPoints, 0) << "the empty offer is spent";
    EXPECT_FALSE(rig.PanelShown());
    const auto reports = std::count_if(Log::Entries().begin(), Log::Entries().end(), [](const LogEntry& e) {
        return e.message.find("pool holds") != std::string::npos;
    });
    EXPECT_EQ(reports, 1) << "a short pool is reported once";
}

}  // namespace
}  // namespace qm
