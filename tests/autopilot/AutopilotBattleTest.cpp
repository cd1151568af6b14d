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
    int learned = 0;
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
        EXPECT_GT(pilot.duration, still.duration);
        // Every battle that reaches level 2 pays it out as a spell, picked on the panel.
        EXPECT_LE(pilot.picks.size() + 1, static_cast<std::size_t>(pilot.level)) << pilot.ToJsonLine();
        EXPECT_GE(pilot.picks.size() + 2, static_cast<std::size_t>(pilot.level))
            << "a level gained as it fell may go unpicked";
        if (!pilot.picks.empty()) {
            EXPECT_EQ(pilot.picks[0].level, 2);
            EXPECT_EQ(pilot.picks[0].kind, "spell");
            ++learned;
        }
        EXPECT_EQ(pilot.logErrors, 0) << pilot.firstError;
        played += pilot.duration;
        idle += still.duration;
    }
    EXPECT_GE(learned, 3);
    // Minutes rather than seconds, and several times what standing still gives.
    EXPECT_GT(played / 4.0f, 120.0f);
    EXPECT_GT(played, 3.0f * idle);
}

}  // namespace
}  // namespace qm
