// The command line of the battles the game plays by itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SimulationOptions.h"

namespace qm {
namespace {

using Args = std::vector<std::string>;

TEST(SimulationOptionsTest, ItsOptionsAreTakenOutAndTheGamesAreLeft) {
    // Mixes both spellings, "--jobs=3" and a value as the next argument, and puts the game's own
    // options among the simulation's.
    const SimulationParse parsed = ParseSimulationOptions(
        {"--headless", "--simulate", "20", "--jobs=3", "--seed", "5", "--mode", "royale", "--account-level",
         "7", "--policy", "spells-first", "--max-minutes", "2.5", "--fighters", "10", "--record", "runs"});
    ASSERT_EQ(parsed.error, "");
    const SimulationOptions& o = parsed.options;
    EXPECT_EQ(o.simulate, 20);
    EXPECT_EQ(o.jobs, 3);
    EXPECT_EQ(o.royale, true);
    EXPECT_EQ(o.accountLevel, 7);
    EXPECT_EQ(o.policy.kind(), LevelUpPolicy::Kind::spellsFirst);
    // 2.5 has an exact float value, so comparing for equality is sound here.
    EXPECT_EQ(o.maxMinutes, 2.5f);
    EXPECT_EQ(o.fighters, 10);
    EXPECT_EQ(o.record, "runs");
    // What is left keeps its order, and "--seed" keeps its value beside it, ready for the game's
    // own parser.
    EXPECT_EQ(parsed.rest, (Args{"--headless", "--seed", "5"}));
}

TEST(SimulationOptionsTest, WhatDoesNotGoTogetherIsRefused) {
    struct Case {
        Args args;
        const char* says;
    };
    // Some cases hold a bad or absent value, others hold good values that do not belong together.
    // "--jobs 4" is a fine number, yet it is refused without --simulate. "nan" is listed because
    // ordinary number parsing accepts it.
    const Case cases[] = {
        {{"--simulate", "0"}, "bad value '0' for --simulate"},
        {{"--simulate", "many"}, "bad value"},
        {{"--simulate"}, "needs a value"},
        {{"--jobs", "4"}, "go with --simulate"},
        {{"--mode", "royale"}, "takes --battle-mode"},
        {{"--simulate", "2", "--jobs", "0"}, "bad value '0' for --jobs"},
        {{"--simulate", "2", "--policy", "greedy"}, "the policies: random, greedy-damage, spells-first"},
        {{"--simulate", "2", "--max-minutes", "nan"}, "bad value"},
        {{"--simulate", "2", "--mode", "endless"}, "bad value"},
        {{"--replay", "a.qmreplay", "--simulate", "2"}, "takes no --simulate"},
        {{"--replay", "a.qmreplay", "--record", "b"}, "takes no"},
        {{"--simulate", "2", "--autopilot"}, "always plays with the autopilot"},
        {{"--autopilot", "--policy", "best"}, "bad value 'best' for --policy"},
        {{"--policy", "random"}, "with --simulate N or --autopilot"},
    };
    for (const Case& c : cases) {
        std::string line;
        // Joins the arguments so that a failure names the command line it came from.
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const SimulationParse parsed = ParseSimulationOptions(c.args);
        // Checks for a fragment of the message. A line that was wrongly accepted fails here too,
        // because its error is empty and holds no fragment.
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << parsed.error;
    }
}

}  // namespace
}  // namespace qm
