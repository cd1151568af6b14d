#pragma once

#include <cstdint>

namespace qm {

/// Frame time as the game sees it. Values are those of the frame being run.
class Time {
public:
    /// Seconds this frame covers (scaled by timeScale).
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Seconds since the engine started, summed from the frame times.
    static float time();
    static double timeAsDouble();
    /// Frames run so far; the first frame is 1.
    static std::int64_t frameCount();
    /// Length of one physics step, seconds.
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
};

}  // namespace qm
