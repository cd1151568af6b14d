// The autopilot in the game's battle, headless: it outlasts a player who
// stands still, and its first choice is a spell at level 2.

#include <gtest/gtest.h>

#include "app/BattleRun.h"
#include "platform/core/Log.h"

namespace qm {
namespace {

// Seeded battles of the endless mode, each played twice: by the autopilot,
// and by a player who stands where it was placed and only answers the windows.
TEST(AutopilotBattleTest, ItOutlastsAnIdlePlayerAndLearnsASpellAtLevelTwo) {
    Log::SetEcho(false);
    float played = 0.0f;
    float idle = 0.0f;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        BattleSetup setup;
        setup.seed = seed;
        setup.policy = LevelUpPolicy(LevelUpPolicy::Kind::greedyDamage);
        setup.maxMinutes = 10.0f;
        const BattleRecord pilot = PlayBattle(setup).record;
        setup.fights = false;
        const BattleRecord still = PlayBattle(setup).record;

        EXPECT_EQ(still.end, "death");
        EXPECT_EQ(still.kills, 0);
        EXPECT_EQ(pilot.deaths, pilot.end == "death" ? 2 : pilot.deaths) << "it takes the one revival";
        EXPECT_GE(pilot.level, 2);
        ASSERT_FALSE(pilot.picks.empty()) << pilot.ToJsonLine();
        EXPECT_EQ(pilot.picks[0].level, 2);
        EXPECT_EQ(pilot.picks[0].kind, "spell");
        EXPECT_EQ(pilot.logErrors, 0) << pilot.firstError;
        played += pilot.duration;
        idle += still.duration;
    }
    // Minutes rather than seconds, and several times what standing still gives.
    EXPECT_GT(played / 4.0f, 120.0f);
    EXPECT_GT(played, 3.0f * idle);
}

}  // namespace
}  // namespace qm
