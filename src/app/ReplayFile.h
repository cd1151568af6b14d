#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/BattleRun.h"
#include "platform/input/InputTape.h"

namespace qm {

/// A recording: how a run started and the input it received (InputTape),
/// with the fighters' fingerprint at its end, so a replay can tell whether
/// it ended in the same state. Two kinds:
///
/// - `battle`: a battle the game played by itself (`--simulate 1 --record`);
///   the replay opens the battle as the simulation did, from the same save.
/// - `run`: the game as it was played (`--record` in the window or
///   headless), from the scene it opened with, the save and preferences as
///   they were at the start, the seed and the screen's size.
///
/// As text: a first line "quillmarsh-replay 1", then "key value" lines,
/// then a line "input" and the tape's lines. Texts are %XX-escaped where
/// they would break a line.
struct ReplayFile {
    static constexpr std::string_view kMagic = "quillmarsh-replay 1";

    std::string kind = "battle";
    std::uint64_t seed = 0;
    BattleSetup battle;   ///< `battle`: the setup (its seed is `seed`)
    std::string scene;    ///< `run`: the scene it opened with ("" the boot scene)
    bool royale = false;  ///< `run`: --battle-mode royale
    bool ads = true;      ///< `run`: --ads
    int width = 1280;     ///< the screen's size, pixels
    int height = 720;
    std::string saveText;   ///< the save at the start; "" for none
    std::string prefsText;  ///< `run`: the preferences at the start; "" for none
    std::string hash;       ///< FighterHash at the end, 16 hex digits
    InputTape tape;

    std::string Write() const;
    /// Nothing, with `error` saying what and where, for a text that is not
    /// a whole recording of this format.
    static std::optional<ReplayFile> Read(std::string_view text, std::string& error);
};

}  // namespace qm
