#pragma once

#include <optional>
#include <string>
#include <vector>

#include "autopilot/LevelUpPolicy.h"

namespace qm {

/// The command line's options for battles the game plays by itself
/// (`--simulate`), for recordings and replays, and for watching the
/// autopilot play. They are taken out of the arguments before the game's
/// own options are read, so the two sets stay apart.
struct SimulationOptions {
    std::optional<int> simulate;             ///< battles to play headless
    int jobs = 0;                            ///< processes at once; 0: one per processor
    LevelUpPolicy policy;                    ///< how the autopilot picks its cards
    int accountLevel = 1;                    ///< the scratch profile's account level
    float maxMinutes = 30.0f;                ///< a battle is stopped after this much game time
    std::optional<bool> royale;              ///< --mode; unset: the game's --battle-mode
    int fighters = 0;                        ///< fighters at the start, the player included; 0: the scene's
    std::string record;                      ///< write the input to this file (a folder with several battles)
    std::string replay;                      ///< replay this recording
    std::optional<LevelUpPolicy> autopilot;  ///< --autopilot: it plays the battle in a normal run
};

struct SimulationParse {
    SimulationOptions options;
    std::vector<std::string> rest;  ///< the arguments that are not these options, in order
    std::string error;              ///< empty when they were understood
};

/// Takes the options above out of `args` (each option's value as the next
/// argument or after '='). Checks that they go together: --jobs, --mode,
/// --policy, --account-level, --max-minutes and --fighters need --simulate; --record
/// with several battles names a folder; --replay takes no --simulate.
SimulationParse ParseSimulationOptions(const std::vector<std::string>& args);

/// Their part of the --help text.
std::string SimulationUsageText();

}  // namespace qm
