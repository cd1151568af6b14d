#pragma once

#include <optional>
#include <string>

#include "app/ReplayFile.h"
#include "app/RunHooks.h"

namespace qm {

struct Options;

/// Reads a recording for `--replay`; nothing, with `error` saying why, for a
/// file that cannot be read or is not a recording.
std::optional<ReplayFile> ReadReplay(const std::string& path, std::string& error);

/// Makes the run start as the recording did: its seed, scene, mode, ads and
/// screen size go into `options` (before the game's scenes are registered).
void ApplyReplayStart(const ReplayFile& file, Options& options);

/// The hooks that replay `file`: a scratch data folder holding the save and
/// preferences the recording started from (made now, removed when the hooks
/// go), the recorded input fed in at each frame with the frame's recorded
/// time, the run stopped after the last recorded frame (or when a recorded
/// battle's scene has gone), and at the end the fighters' fingerprint
/// compared with the recording's: exit code 0 and "same" when they match, 1
/// and both fingerprints when not. Nothing, with `error`, when the scratch
/// folder cannot be made.
std::optional<RunHooks> ReplayHooks(const ReplayFile& file, std::string& error);

}  // namespace qm
