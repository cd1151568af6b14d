#pragma once

#include <cstdint>
#include <string>

#include "app/BattleRun.h"
#include "app/SimulationOptions.h"

namespace qm {

/// What `--simulate` was asked to play.
struct SimulationPlan {
    int battles = 1;
    int jobs = 0;  ///< 0: one per processor
    std::uint64_t firstSeed = 1;
    BattleSetup setup;   ///< every battle's setup but its seed
    std::string record;  ///< "" none; one battle: the file; several: a folder of SEED.qmreplay
};

/// The plan the options give (with the game's --seed, --ads and --battle-mode).
SimulationPlan PlanSimulation(const SimulationOptions& options, std::uint64_t seed, bool ads, bool royale);

/// Plays the plan's battles, each in a process of its own forked from this
/// one (so no battle can see another's state, and one that crashes is only
/// that battle's line), at most `jobs` at a time. Writes each battle's JSON
/// line to standard output as it finishes, then a summary line; draws a
/// progress bar on standard error when that is a terminal. Returns the
/// process's exit code: 0 when every battle played, 1 otherwise.
int RunSimulation(const SimulationPlan& plan);

}  // namespace qm
