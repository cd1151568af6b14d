#pragma once

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/input/InputTape.h"

namespace qm {

/// Records the run's input onto a tape for as long as it is part of the
/// engine: the time of every frame and every event as it takes effect at a
/// frame's start, whoever injected it (the window's devices, the autopilot, a
/// test). One recorder at a time: it is Input's one event listener.
class InputRecorder : public EngineSystem {
public:
    InputRecorder();
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Notes the frame's time; the events arrive through Input's listener.
    void OnInput() override;
    const InputTape& tape() const { return tape_; }

private:
    InputTape tape_;
    std::int64_t firstFrame_;
};

/// Feeds a tape back into the game: at each frame's input phase it queues the
/// events that took effect at that frame when it was recorded. Add it to the
/// engine before the InputSystem, whose phase applies what is queued, and step
/// every frame with FrameSeconds(): then every frame sees the input it saw
/// when recorded. While it exists live input is ignored (Input::
/// SetLiveInputIgnored), so keys pressed in the window cannot change the run.
class InputPlayback : public EngineSystem {
public:
    explicit InputPlayback(InputTape tape);
    ~InputPlayback() override;
    InputPlayback(const InputPlayback&) = delete;
    InputPlayback& operator=(const InputPlayback&) = delete;

    void OnInput() override;

    /// The time the next frame must cover to match the recording, seconds;
    /// 0 once every frame has been played.
    float NextFrameSeconds() const;
    /// Whether every recorded frame has been stepped.
    bool finished() const { return framesPlayed_ >= tape_.frameCount(); }
    std::int64_t framesPlayed() const { return framesPlayed_; }
    const InputTape& tape() const { return tape_; }

private:
    InputTape tape_;
    std::int64_t firstFrame_;
    std::size_t next_ = 0;  // first event not yet queued
    std::int64_t framesPlayed_ = 0;
};

}  // namespace qm
