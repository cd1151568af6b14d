#pragma once

#include <functional>

namespace qm {

class Engine;

/// What a recording, a replay or the autopilot adds to a normal run of the
/// game, at the run's few moments. Every hook may be left empty.
struct RunHooks {
    /// Systems that must come before the input system (a playback).
    std::function<void(Engine&)> firstSystems;
    /// Opens the run's first scene instead of the command line's; false ends the run.
    std::function<bool(Engine&)> openScene;
    /// The time of the next frame, seconds; replaces the back-end's own.
    std::function<float()> frameSeconds;
    /// After each frame; false ends the run.
    std::function<bool(Engine&)> afterFrame;
    /// When the run ends, the engine still whole; its result is the exit code.
    std::function<int(Engine&)> atEnd;
};

}  // namespace qm
