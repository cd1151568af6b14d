#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/InputEvent.h"

namespace qm {

/// `text` with every byte that would split a line or a space-separated field
/// (controls, space, DEL) and `%` written as `%XX`: how a tape and the files
/// around it keep text on one line.
std::string EscapeTapeText(std::string_view text);
/// The text `EscapeTapeText` wrote (any `%XX` is read); nothing for a `%`
/// without two hex digits after it.
std::optional<std::string> UnescapeTapeText(std::string_view text);

/// A run's input, frame by frame: the time each frame covered and the events
/// that took effect at its start. With the run's starting state (seed, save,
/// scene) it is all a replay needs: the same frames stepped with the same
/// events give the same game.
///
/// As text it is one line per event and per change of frame time, so a
/// battle played by the autopilot at a fixed 1/60 s is a few kilobytes:
///
///     t 1 0.016666668          frame time from frame 1 on, seconds
///     a 31 0 0.84              frame 31: controller axis 0 (LeftX) at 0.84
///     k 31 J 1                 frame 31: key J down
///     b 912 0 1 640 360        frame 912: mouse button 0 down at (640, 360)
///     frames 10800             the run's length in frames
///
/// The other lines: `k F KEY 0|1`, `m F X Y DX DY` (mouse motion), `w F DX DY`
/// (wheel), `x F TEXT` (typed, %XX-escaped), `f F FINGER PHASE X Y` (touch),
/// `r F` (release everything). Floats are written in their shortest exact form.
class InputTape {
public:
    struct Entry {
        std::int64_t frame = 0;  ///< from 1, the engine's Time::frameCount()
        InputEvent event;
    };

    /// The longest run a tape may describe, frames (about 19 days at 60 per second).
    static constexpr std::int64_t kMaxFrames = 100'000'000;

    /// Appends one frame of `seconds`.
    void AddFrame(float seconds);
    /// Adds an event taking effect at the start of `frame`; frames are given in order.
    void AddEvent(std::int64_t frame, InputEvent event);

    /// Frames recorded.
    std::int64_t frameCount() const { return frameCount_; }
    /// The time frame `frame` (1..frameCount()) covered, seconds; 0 outside.
    float FrameSeconds(std::int64_t frame) const;
    /// Every event, in frame order and, within a frame, in arrival order.
    const std::vector<Entry>& events() const { return events_; }

    /// The tape as text lines, each ending in '\n'.
    std::string Write() const;
    /// Reads lines Write gave; nothing, with `error` naming the line and what
    /// is wrong, for anything else. Unknown line kinds are refused too: a
    /// replay that silently skipped input would not be the run it claims.
    static std::optional<InputTape> Read(std::string_view text, std::string& error);

private:
    // Runs of equal frame times: (first frame, seconds), first frames increasing.
    std::vector<std::pair<std::int64_t, float>> seconds_;
    std::vector<Entry> events_;
    std::int64_t frameCount_ = 0;
};

}  // namespace qm
