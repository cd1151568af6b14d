#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/RunHooks.h"

namespace qm {

struct Options;
struct SimulationOptions;

/// The hooks of a normal run asked to record itself (`--record FILE`) and,
/// with `--autopilot`, to let the autopilot play its battles. Made after the
/// data folder is chosen and before the engine: the recording keeps the save
/// and preferences as they are now, and the seed, drawn from the clock and
/// set when the command line gave none. At the end it writes the recording
/// with the fighters' fingerprint; a failed write makes the exit code 1.
RunHooks RecordingHooks(const SimulationOptions& simulation, Options& options);

}  // namespace qm
