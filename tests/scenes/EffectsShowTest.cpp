// The effects sandbox: how what it shows is written, and the show played headless.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "combat/CharacterStats.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PlayerPrefs.h"
#include "presentation/ParticleController.h"
#include "scenes/EffectsScene.h"
#include "scenes/EffectsShow.h"
#include "scenes/GameScenes.h"
#include "scenes/GameSystems.h"
#include "spells/ISpell.h"
#include "support/HeadlessWorld.h"
#include "support/TestFiles.h"

namespace qm {
namespace {

// The text begins with a space, ends with a tab and separates its entries with a space and then a
// comma, so padding and mixed separators must all be skipped. A name without "@" starts at frame
// 1, as "stun" does, while "frostExplosion@30" starts at 30. The three names cover three kinds of
// entry.
TEST(EffectsPlan, NamesTheFightersEffectsAndProjectilesWithTheirFrames) {
    std::string error;
    const std::optional<EffectsPlan> plan = EffectsPlan::Parse(" stun frostExplosion@30,IceBall@60\t", error);
    ASSERT_TRUE(plan) << error;
    // Fatal because the loop below runs to the plan's size and indexes `expected` with it: a
    // fourth entry would read past the array.
    ASSERT_EQ(plan->entries.size(), 3u);
    const struct {
        const char* name;
        int frame;
        EffectEntry::Kind kind;
    } expected[] = {{"stun", 1, EffectEntry::Kind::Switched},
                    {"frostExplosion", 30, EffectEntry::Kind::OneShot},
                    {"IceBall", 60, EffectEntry::Kind::Projectile}};
    for (std::size_t i = 0; i < plan->entries.size(); ++i) {
        EXPECT_EQ(plan->entries[i].effect->name, expected[i].name);
        EXPECT_EQ(plan->entries[i].frame, expected[i].frame);
        EXPECT_EQ(plan->entries[i].effect->kind, expected[i].kind);
    }
    EXPECT_EQ(EffectEntry::All().size(), 21u) << "the 17 effects and the 4 projectiles";
}

// Each case is matched by a part of its message, so a text refused for the wrong reason fails too.
// "iceball" against the "IceBall" accepted above shows that case matters, "@5" has a frame but an
// empty name, and nine times "stun" shows that repeats count towards the limit of 8.
TEST(EffectsPlan, WhatCannotBeShownIsRefusedWithTheReason) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "no effect named"},
        {" , ", "no effect named"},
        {"iceball", "\"iceball\" is no effect of the fighters (lvlUpParticle, healStream"},
        {"@5", "\"\" is no effect"},
        {"stun@", "whole number"},
        {"stun@0", "whole number"},
        {"stun@2x", "whole number"},
        {"stun@1000001", "whole number"},
        {"stun stun stun stun stun stun stun stun stun", "more than 8 effects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(EffectsPlan::Parse(c.text, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// A test calls Open first; `show` stays null until then. It points at an object of the world's
// scene, so it must not be used after the world is reset.
class EffectsShowTest : public ::testing::Test {
protected:
    // The world goes first, while the data directory and the prefs it was opened with are still in
    // place. The override is lifted here because `temp` is destroyed only after this body has run.
    ~EffectsShowTest() override {
        world.reset();
        DataDirectory::SetOverride({});
        PlayerPrefs::Unload();
    }

    /// Opens the sandbox with `plan` in the environment (nullptr: none) and runs its first frame.
    void Open(const char* plan) {
        // This object ends with Open, so the plan has to be read during the scene load or the
        // first frame, both of which happen below.
        test::ScopedEnv script(kEffectsPlayVariable, plan);
        DataDirectory::SetOverride(temp.Path());
        PlayerPrefs::Unload();
        world.emplace();
        AddSimulationSystems(world->engine);
        RegisterGameScenes();
        ASSERT_TRUE(world->engine.LoadSceneNow(kEffectsScene));
        world->Step();
        show = FindObjectOfType<EffectsShow>();
        ASSERT_NE(show, nullptr);
    }
    // `at` throws for a stand the plan did not make, instead of reading past the end.
    CharacterStats& Fighter(std::size_t stand) const { return *show->stands.at(stand).fighter.Get(); }
    ParticleController& Effects(std::size_t stand) const {
        return *Fighter(stand).GetComponent<ParticleController>();
    }

    test::ScopedTempDir temp;
    std::optional<testing::HeadlessWorld> world;
    EffectsShow* show = nullptr;
};

TEST_F(EffectsShowTest, EachNamedEffectPlaysOnAFighterOfItsOwnFromItsFrame) {
    // Stands follow the order of the names, not of the frames: shield is stand 0, the frost
    // explosion 1 and the ice ball 2. Open has already run frame 1, so the two single steps below
    // reach frames 2 and 3.
    Open("shield@3 frostExplosion IceBall@2");
    ASSERT_EQ(show->stands.size(), 3u);
    EXPECT_EQ(Fighter(0).name, "shield");
    EXPECT_TRUE(Effects(1).frostExplosion->isPlaying()) << "from the first frame";
    EXPECT_FALSE(Effects(0).shield->isEmitting());
    ISpell* throws = Fighter(2).spellList.at(0).Get();
    ASSERT_NE(throws, nullptr);
    // The cooldown serves as the sign of a cast: it is off after frame 1 and on after frame 2, the
    // frame the plan names.
    EXPECT_FALSE(throws->ReturnCdState());
    world->Step();  // 2
    EXPECT_TRUE(throws->ReturnCdState()) << "the ice ball is cast";
    EXPECT_FALSE(Effects(0).shield->isEmitting());
    world->Step();  // 3
    EXPECT_TRUE(Effects(0).shield->isEmitting());
    // The count is then 3 + replayFrames, two frames beyond a full replay period counted from the
    // explosion's start at frame 1.
    world->Step(show->replayFrames);  // past the frost explosion's course, into its replay
    EXPECT_TRUE(Effects(1).frostExplosion->isPlaying());
    EXPECT_TRUE(Effects(0).shield->isEmitting()) << "a named switched effect stays on";
}

TEST_F(EffectsShowTest, TheTourShowsEveryEffectInTurnAndSwitchesEachOff) {
    Open(nullptr);
    ASSERT_EQ(show->stands.size(), 1u);
    EXPECT_EQ(show->stands[0].showings.size(), EffectEntry::All().size());
    const Vector3 home = show->stands[0].home;
    // The tour's third is invulnerability; its slot begins two slots in.
    const int third = show->stands[0].showings[2].from;
    // `from` is an absolute frame while Step takes a number of frames, so the current frame is
    // subtracted. If the slot began at frame 401 and the show stood at 1, this would step 400 and
    // land on its first frame.
    world->Step(third - show->frame());
    EXPECT_TRUE(Effects(0).invulnerability->isEmitting());
    EXPECT_FALSE(Effects(0).lvlUpParticle->isEmitting());
    // One slot length from the third showing's first frame is the fourth's, which is the shield.
    world->Step(kEffectsTourFrames);
    EXPECT_FALSE(Effects(0).invulnerability->isEmitting()) << "off before the next one shows";
    EXPECT_TRUE(Effects(0).shield->isEmitting());
    EXPECT_EQ(Fighter(0).transform().position(), home);

    // Acceleration paces its fighter across the view, and leaves it home again.
    const EffectsShow::Showing& pacing = show->stands[0].showings[5];
    // The index 5 depends on the order of the effects; this stops the test if another effect that
    // does not pace has moved into that place.
    ASSERT_TRUE(pacing.effect->paces);
    // Measured 20 frames into the showing, when the fighter must be more than one unit away, and
    // again two frames after its end.
    world->Step(pacing.from + 20 - show->frame());
    EXPECT_GT(Vector3::Distance(Fighter(0).transform().position(), home), 1.0f);
    world->Step(pacing.to + 2 - show->frame());
    EXPECT_EQ(Fighter(0).transform().position(), home);
}

TEST_F(EffectsShowTest, AFaultyPlanIsReportedAndTheSandboxTours) {
    // A refused plan does not stop the scene: the reason is logged after the variable's name, and
    // the show falls back to the single stand that an unset variable gives.
    Open("fireball");
    EXPECT_TRUE(Log::Contains("QM_EFFECTS_PLAY: \"fireball\" is no effect of the fighters"));
    ASSERT_EQ(show->stands.size(), 1u);
    EXPECT_EQ(show->stands[0].showings.size(), EffectEntry::All().size());
}

}  // namespace
}  // namespace qm
