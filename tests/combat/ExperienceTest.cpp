/*
 * Checks how experience turns into levels, hit points and upgrade choices, and how a kill pays
 * out. Gains are given through TakeExp or earned by a killing blow on fighters from the CombatTest
 * fixture. Where a manager is absent, the message logged for the failed lookup serves as the trace
 * that it was asked for.
 */
#include "CombatFixture.h"
#include "framework/ConfigsManager.h"

namespace qm::testing {
namespace {

class ExperienceTest : public CombatTest {};

// Everything but gain is the expected state of a fresh fighter, which starts at level 1 with 0 of
// 100 experience.
struct GainCase {
    int gain;
    int lvl;
    int currentExp;
    int maxExp;
    int levelingPoints;
};

TEST_F(ExperienceTest, AGainPassesAsManyLevelsAsItCoversAndCarriesTheRest) {
    world.Create("Configs")->AddComponent<ConfigsManager>()->MaxHpLvlUp = 20.0f;
    // Each level costs 100 times its number. A gain of 350 pays 100 and 200, reaching level 3 with
    // 50 of 300. A gain of 1000 pays exactly 100, 200, 300 and 400, and meeting the cost is enough
    // to pass.
    const GainCase cases[] = {
        {0, 1, 0, 100, 0},    {99, 1, 99, 100, 0},  {100, 2, 0, 200, 1},
        {350, 3, 50, 300, 2}, {1000, 5, 0, 500, 4},
    };
    for (const GainCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gain " << c.gain);
        CharacterStats* fighter =
            Fighter("Fighter", {}, 0.0f, [](CharacterStats& s) { s.currentHp = 30.0f; });
        fighter->TakeExp(c.gain);
        EXPECT_EQ(fighter->lvl, c.lvl);
        EXPECT_EQ(fighter->currentExp, c.currentExp);
        EXPECT_EQ(fighter->maxExp, c.maxExp);
        EXPECT_EQ(fighter->levelingPoints, c.levelingPoints);
        // Each level adds the configured gain to both: no full heal.
        const float gained = 20.0f * static_cast<float>(c.lvl - 1);
        EXPECT_EQ(fighter->maxHp, 100.0f + gained);
        EXPECT_EQ(fighter->currentHp, 30.0f + gained);
    }
}

TEST_F(ExperienceTest, LevelsRiseWithoutManagersAndOnlyTheFirstPendingChoiceIsAskedFor) {
    CharacterStats* player = Fighter("Player", {}, 0.0f, [](CharacterStats& s) { s.isPlayer = true; });
    Log::Clear();
    player->TakeExp(350);
    EXPECT_EQ(player->lvl, 3);
    EXPECT_EQ(player->maxHp, 100.0f) << "no configuration, no hit-point gain";
    EXPECT_EQ(Log::Count("Can't find ConfigsManager!"), 2);
    EXPECT_EQ(Log::Count("Can't find LvlUpUpgradManager!"), 1)
        << "the second level waits for the first choice";
    EXPECT_TRUE(Log::Contains("Can't find CombatUI!"));

    // A bot outfitted with level draws starts in debt and asks only when it is paid off.
    CharacterStats* bot = Fighter("Bot", {}, 0.0f, [](CharacterStats& s) { s.levelingPoints = -1; });
    Log::Clear();
    // This level brings the points from -1 to 0, so nothing is asked yet. The next one brings them
    // to 1.
    bot->TakeExp(100);
    EXPECT_EQ(Log::Count("Can't find LvlUpUpgradManager!"), 0);
    bot->TakeExp(200);
    EXPECT_EQ(Log::Count("Can't find LvlUpUpgradManager!"), 1);
    EXPECT_FALSE(Log::Contains("Can't find CombatUI!")) << "a bot has no overlay";
}

TEST_F(ExperienceTest, AKillerIsCreditedWithTheVictimsWorth) {
    CharacterStats* killer = Fighter("Killer");
    CharacterStats* victim = Fighter("Victim", {}, 0.0f, [](CharacterStats& s) { s.expForKillingl = 150; });
    // The worth of 150 goes through the same levelling as any gain: 100 pays for level 2 and 50
    // remains.
    victim->TakeDamage(Blow(killer, 100.0f));
    EXPECT_EQ(killer->lvl, 2);
    EXPECT_EQ(killer->currentExp, 50);
    EXPECT_EQ(killer->killCount, 1);
}

}  // namespace
}  // namespace qm::testing
