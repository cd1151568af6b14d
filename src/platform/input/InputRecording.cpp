#include "platform/input/InputRecording.h"

#include <utility>

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace qm {

namespace {
// Frames are counted from the recorder's or the playback's first: the frame
// the engine is at when it is made is frame 0 of its tape.
std::int64_t EngineFrame() { return Engine::Current() ? Time::frameCount() : 0; }
}  // namespace

InputRecorder::InputRecorder() : firstFrame_(EngineFrame()) {
    Input::SetEventListener(
        [this](const InputEvent& event) { tape_.AddEvent(Time::frameCount() - firstFrame_, event); });
}

InputRecorder::~InputRecorder() { Input::SetEventListener({}); }

// The engine has set the frame's time before the input phase; the time is
// the one Step was given, before any time scale.
void InputRecorder::OnInput() { tape_.AddFrame(Time::unscaledDeltaTime()); }

InputPlayback::InputPlayback(InputTape tape) : tape_(std::move(tape)), firstFrame_(EngineFrame()) {
    Input::SetLiveInputIgnored(true);
}

InputPlayback::~InputPlayback() { Input::SetLiveInputIgnored(false); }

void InputPlayback::OnInput() {
    ++framesPlayed_;
    const std::int64_t frame = Time::frameCount() - firstFrame_;
    const auto& events = tape_.events();
    while (next_ < events.size() && events[next_].frame <= frame) {
        Input::InjectRecorded(events[next_].event);
        ++next_;
    }
}

float InputPlayback::NextFrameSeconds() const { return tape_.FrameSeconds(framesPlayed_ + 1); }

}  // namespace qm
