// The spells sandbox's scripted round: how a plan is written, and a plan
// played headless through the sandbox's own choice panel and spell buttons.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "combat/CharacterStats.h"
#include "levelup/LvlUpUpgradManager.h"
#include "overlay/SkillButton.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PlayerPrefs.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"
#include "scenes/SpellsScene.h"
#include "scenes/SpellsScript.h"
#include "spells/ISpell.h"
#include "support/HeadlessWorld.h"
#include "support/TestFiles.h"

namespace qm {
namespace {

// Spaces, commas and tabs all separate entries, also at the ends of the text. A repeated name adds
// a press but is learned once, and a name without a frame is learned without a press.
TEST(SpellsPlan, NamesLearnInTheOrderFirstWrittenAndFramesPressTheirButtons) {
    std::string error;
    const std::optional<SpellsPlan> plan =
        SpellsPlan::Parse(" iceBall@90 shield@120,iceBall@200\tjerk ", error);
    ASSERT_TRUE(plan) << error;
    EXPECT_EQ(plan->learn, (std::vector<Spells::SpellType>{Spells::iceBall, Spells::shield, Spells::jerk}));
    ASSERT_EQ(plan->presses.size(), 3u);
    // Pairs of button and frame. The button is the spell's index in `learn`, so the second iceBall
    // is button 0 again.
    const int expected[][2] = {{0, 90}, {1, 120}, {0, 200}};
    for (std::size_t i = 0; i < plan->presses.size(); ++i) {
        EXPECT_EQ(plan->presses[i].button, expected[i][0]);
        EXPECT_EQ(plan->presses[i].frame, expected[i][1]);
    }
    // Three spells need level 6 and one needs level 2, because upgrade levels lie between the
    // spell levels.
    EXPECT_EQ(plan->LevelNeeded(), 6);
    EXPECT_EQ(plan->Pool(), plan->learn);
}

// One planned spell leaves two places in the pool to fill. The test fixes only that the fillers
// differ from each other and from the planned spell, not which ones they are.
TEST(SpellsPlan, AShortPlanStillOffersThreeDifferentSpellsItsOwnFirst) {
    std::string error;
    const std::optional<SpellsPlan> plan = SpellsPlan::Parse("treatment@10", error);
    ASSERT_TRUE(plan) << error;
    EXPECT_EQ(plan->LevelNeeded(), 2);
    const std::vector<Spells::SpellType> pool = plan->Pool();
    ASSERT_EQ(pool.size(), 3u);
    EXPECT_EQ(pool[0], Spells::treatment);
    EXPECT_NE(pool[1], pool[2]);
    EXPECT_NE(pool[1], Spells::treatment);
    EXPECT_NE(pool[2], Spells::treatment);
}

// Each text is paired with a fragment of its error. The frame cases cover a missing number, zero,
// a negative, trailing letters, a fraction, a value too large for 32 bits and one that fits but is
// still refused.
TEST(SpellsPlan, WhatCannotBePlayedIsRefusedWithTheReason) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "no spell named"},
        {" , ", "no spell named"},
        {"Healing@10", "\"Healing\" is not a spell"},
        {"fireball", "\"fireball\" is not a spell"},
        {"@10", "\"\" is not a spell"},
        {"shield jerk iceBall berserk", "more than three"},
        {"shield@", "whole number"},
        {"shield@0", "whole number"},
        {"shield@-5", "whole number"},
        {"shield@12x", "whole number"},
        {"shield@1.5", "whole number"},
        {"shield@99999999999", "whole number"},
        {"shield@1000001", "whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh for each case, so a message left from the previous one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(SpellsPlan::Parse(c.text, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// Each test calls Open itself, since the plan has to be in the environment before the scene loads.
class SpellsScriptTest : public ::testing::Test {
protected:
    ~SpellsScriptTest() override {
        // The world goes first, while the data directory still points at the temporary folder; the
        // override and the loaded preferences are dropped after it.
        world.reset();
        DataDirectory::SetOverride({});
        PlayerPrefs::Unload();
    }

    /// Opens the sandbox with `plan` in the environment and runs its first frame.
    void Open(const char* plan) {
        // Lasts until Open returns, so it covers the scene's loading and first frame but not the
        // steps a test runs afterwards.
        test::ScopedEnv script(kSpellsPlayVariable, plan);
        DataDirectory::SetOverride(temp.Path());
        // Drops preferences loaded earlier, so later reads come from the temporary folder.
        PlayerPrefs::Unload();
        world.emplace();
        world->engine.AddSystem<InputSystem>();
        world->engine.AddSystem<AudioSystem>();  // the presses count the sounds they start
        AddSimulationSystems(world->engine);
        RegisterGameScenes();
        // A failed ASSERT returns from the function it stands in, so it needs a void function such
        // as this one.
        ASSERT_TRUE(world->engine.LoadSceneNow(kSpellsScene));
        // This is the script's frame 1, so a test that then steps four times has reached frame 5.
        world->Step();
        choices = FindObjectOfType<LvlUpUpgradManager>();
        if (GameObject* tagged = FindWithTag("Player")) player = tagged->GetComponent<CharacterStats>();
        ASSERT_TRUE(choices && player);
    }
    std::vector<std::string> SpellKinds() const {
        std::vector<std::string> kinds;
        for (const Ref<ISpell>& spell : player->spellList)
            kinds.emplace_back(spell ? Spells::Name(spell->ReturnSpellType()) : "<none>");
        return kinds;
    }
    // `at` throws for a spell not yet learned instead of reading past the list.
    bool Cooling(std::size_t k) const { return player->spellList.at(k)->ReturnCdState(); }

    test::ScopedTempDir temp;
    std::optional<testing::HeadlessWorld> world;
    LvlUpUpgradManager* choices = nullptr;
    CharacterStats* player = nullptr;
};

// Levels 2 to 6 wait when the sandbox opens; the script takes them one a
// frame on the panel, the plan's spells on the spell levels, and presses
// each button at its frame.
TEST_F(SpellsScriptTest, APlanIsLearnedOnThePanelAndPressedAtItsFrames) {
    // Both presses come after frame 5, when the last of the five choices is taken, so their spells
    // are already on the buttons.
    Open("frostExplosion@8 iceBall@9 jerk");
    const SpellsScript* script = FindObjectOfType<SpellsScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(player->lvl, 6);
    world->Step(4);  // frames 2 to 5: five choices in five frames
    EXPECT_EQ(script->learned(), 3);
    EXPECT_FALSE(choices->offerOpen());
    EXPECT_EQ(player->levelingPoints, 0);
    for (const Ref<SkillButton>& button : choices->skillButtonsMas) {
        ASSERT_TRUE(button);
        EXPECT_EQ(button->characterStatsBound(), player);
    }

    world->Step(2);  // frames 6, 7: the last spell has started; all ready and unpressed
    EXPECT_EQ(SpellKinds(), (std::vector<std::string>{"frostExplosion", "iceBall", "jerk"}));
    EXPECT_FALSE(Cooling(0));
    // Only the spell named for this frame starts cooling; the one for frame 9 must still be ready.
    world->Step();  // 8
    EXPECT_TRUE(Cooling(0));
    EXPECT_FALSE(Cooling(1));
    world->Step();  // 9
    EXPECT_TRUE(Cooling(1));
    EXPECT_FALSE(Cooling(2)) << "named without a frame: learned, never pressed";
    EXPECT_EQ(script->frame(), 9);
    // The log counts buttons from 1, while the plan and the spell list count from 0.
    EXPECT_TRUE(Log::Contains("frame 8: pressed frostExplosion (button 1); sounds started on the player: 1"));
    EXPECT_TRUE(Log::Contains("frame 9: pressed iceBall (button 2); sounds started on the player: 1"));
}

// shield fills the first spell level on frame 1, and berserk has to wait for the next one. After
// five more frames berserk is learned but not cooling, so the missed press is not made up later.
TEST_F(SpellsScriptTest, APressBeforeItsSpellIsLearnedIsReportedAndSkipped) {
    Open("shield@1 berserk@1");  // frame 1 takes the first choice only
    world->Step(5);
    EXPECT_TRUE(Log::Contains("frame 1: berserk is not on a spell button yet"));
    EXPECT_FALSE(Cooling(1));
}

// The parser refuses empty text with an error, yet nothing is logged here: an empty variable
// counts as unset, not as a faulty plan.
TEST_F(SpellsScriptTest, AnEmptyVariableIsNoPlan) {
    Open("");
    EXPECT_EQ(FindObjectOfType<SpellsScript>(), nullptr);
    EXPECT_FALSE(Log::Contains("QM_SPELLS_PLAY"));
    EXPECT_TRUE(choices->offerOpen());
}

// The report gives the variable, the offending word in quotes and the parser's reason. No script
// is created, so the player stays at level 2 and the choice is not taken for them.
TEST_F(SpellsScriptTest, AFaultyPlanIsReportedAndTheSandboxPlaysUnscripted) {
    Open("shield@soon");
    EXPECT_TRUE(Log::Contains("QM_SPELLS_PLAY: \"shield@soon\": the frame after @ must be a whole number"));
    EXPECT_EQ(FindObjectOfType<SpellsScript>(), nullptr);
    EXPECT_EQ(player->lvl, 2);
    EXPECT_TRUE(choices->offerOpen()) << "the first spell choice waits for the player";
}

}  // namespace
}  // namespace qm
