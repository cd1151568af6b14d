// Input kept on a tape and fed back: the text form, and a run replayed
// frame by frame seeing the input it saw when recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecording.h"
#include "platform/input/InputSystem.h"
#include "platform/input/InputTape.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

// Only kind, code and state are set. The other fields keep their defaults, so two such events
// compare equal when those three match.
InputEvent Key(KeyCode key, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.code = static_cast<int>(key);
    e.state = down ? 1 : 0;
    return e;
}

// One of every kind, with the values that are easy to lose in text: a
// negative zero delta, a third, text with a space, a percent and a newline.
std::vector<InputEvent> EveryKind() {
    std::vector<InputEvent> events;
    events.push_back(Key(KeyCode::J, true));
    InputEvent motion;
    motion.kind = InputEvent::Kind::MouseMotion;
    // A third has no exact decimal form. A float can need nine significant digits to read back as
    // the same value, so fewer digits in the text would fail here.
    motion.position = {640.5f, 1.0f / 3.0f};
    motion.delta = {-0.0f, 12.25f};
    events.push_back(motion);
    InputEvent button;
    button.kind = InputEvent::Kind::MouseButton;
    button.code = 0;
    button.state = 1;
    button.position = {100.0f, 200.0f};
    events.push_back(button);
    InputEvent wheel;
    wheel.kind = InputEvent::Kind::MouseWheel;
    wheel.position = {0.0f, -1.5f};
    events.push_back(wheel);
    InputEvent text;
    text.kind = InputEvent::Kind::Text;
    text.text = "Грач 100% \nok";
    events.push_back(text);
    InputEvent touch;
    touch.kind = InputEvent::Kind::Touch;
    touch.code = 3;
    // Phases and axes are stored as plain ints in the shared event fields, so they are cast on the
    // way in.
    touch.state = static_cast<int>(TouchPhase::Moved);
    touch.position = {5.0f, 6.0f};
    events.push_back(touch);
    InputEvent axis;
    axis.kind = InputEvent::Kind::ControllerAxis;
    axis.code = static_cast<int>(ControllerAxis::LeftY);
    axis.value = -0.8375f;
    events.push_back(axis);
    InputEvent release;
    release.kind = InputEvent::Kind::ReleaseAll;
    events.push_back(release);
    return events;
}

TEST(InputTapeTest, EveryEventAndFrameTimeReadsBackAsWritten) {
    InputTape tape;
    // The frame time changes between frames 4 and 5, and the checks below read both sides of that
    // change.
    for (int f = 1; f <= 10; ++f) tape.AddFrame(f <= 4 ? 1.0f / 60.0f : 0.0331f);
    // The eight events land on frames 1 to 8, one each, leaving frames 9 and 10 without any.
    std::int64_t frame = 1;
    for (const InputEvent& event : EveryKind()) tape.AddEvent(frame++, event);

    std::string error;
    const std::optional<InputTape> read = InputTape::Read(tape.Write(), error);
    // On failure the error and the whole text are printed. The ASSERT also keeps the lines below
    // from using an empty optional.
    ASSERT_TRUE(read) << error << "\n" << tape.Write();
    EXPECT_EQ(read->frameCount(), 10);
    // Exact equality on purpose: a replay must step with the very same float, not one close to it.
    EXPECT_EQ(read->FrameSeconds(4), 1.0f / 60.0f);
    EXPECT_EQ(read->FrameSeconds(5), 0.0331f);
    // Frame 11 lies past the end of ten frames and reads as 0.
    EXPECT_EQ(read->FrameSeconds(11), 0.0f);
    ASSERT_EQ(read->events().size(), tape.events().size());
    for (std::size_t i = 0; i < tape.events().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read->events()[i].frame, tape.events()[i].frame);
        EXPECT_EQ(read->events()[i].event, tape.events()[i].event);
    }
    // Writing the read tape again compares the text as well, which can tell apart values that
    // float equality can't, such as 0 and -0.
    EXPECT_EQ(read->Write(), tape.Write());
}

TEST(InputTapeTest, AnythingButAWholeTapeIsRefusedWithItsLine) {
    struct Case {
        const char* text;
        // A part of the expected error, not the whole message.
        const char* says;
    };
    // Each text breaks one rule. The first lacks its closing 'frames' line, which is how a
    // truncated tape is noticed. In the second, frame 2 follows frame 3. In the seventh, an event
    // on frame 9 doesn't fit a tape of 5 frames.
    const Case cases[] = {
        {"t 1 0.0166\nk 3 J 1\n", "cut short"},
        {"t 1 0.0166\nk 3 J 1\nk 2 J 0\nframes 5\n", "line 3: frames go backwards"},
        {"t 1 0.0166\nk 3 Hyper 1\nframes 5\n", "line 2"},
        {"t 1 0.0166\nb 3 7 1 10 10\nframes 5\n", "not an input event"},
        {"t 1 0.0166\na 3 0 nan\nframes 5\n", "line 2"},
        {"t 1 0.0166\nq 3\nframes 5\n", "line 2"},
        {"t 1 0.0166\nk 9 J 1\nframes 5\n", "'frames N' needs N from the last frame"},
        {"t 1 -1\nframes 5\n", "frame time from 0 to 60"},
        {"t 2 0.0166\nframes 5\n", "the first frame time must be frame 1's"},
        {"t 1 0.0166\nframes 5\nk 1 J 1\n", "nothing may follow"},
        {"t 1 0.0166\nx 3 %G1\nframes 5\n", "line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(InputTape::Read(c.text, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// What a frame showed the game: a key's edges and hold, and the stick.
struct Seen {
    bool down = false, held = false, up = false;
    float horizontal = 0.0f;
    // Lets whole vectors of frames be compared at once. The float is compared exactly, so the
    // stick must replay to the same bit pattern or an equal zero.
    bool operator==(const Seen&) const = default;
};

// Values are listed in the order of Seen's members. Call it after a Step, when that frame's input
// has been taken in.
Seen Look() {
    return {Input::GetKeyDown(KeyCode::J), Input::GetKey(KeyCode::J), Input::GetKeyUp(KeyCode::J),
            Input::GetAxis("Horizontal")};
}

TEST(InputRecordingTest, APlaybackShowsEveryFrameTheInputItShowedWhenRecorded) {
    InputTape tape;
    std::vector<Seen> recorded;
    {
        testing::HeadlessWorld world;
        // Added ahead of InputSystem, the same order the playback uses below.
        auto& recorder = world.engine.AddSystem<InputRecorder>();
        world.engine.AddSystem<InputSystem>();
        for (int f = 0; f < 12; ++f) {
            if (f == 2) Input::InjectKey(KeyCode::J, true);
            if (f == 3) Input::InjectControllerAxis(ControllerAxis::LeftX, 0.6f);
            // Release and press within one frame: both edges show while the key still reads as
            // held. A tape that kept only the final state would lose this.
            if (f == 5) Input::InjectKey(KeyCode::J, false), Input::InjectKey(KeyCode::J, true);
            if (f == 8) Input::InjectKey(KeyCode::J, false);
            // Frames 0, 3, 6 and 9 last 0.02 and the rest 1/60, so a replay with a constant step
            // would fail the time check.
            world.engine.Step(f % 3 == 0 ? 0.02f : 1.0f / 60.0f);
            recorded.push_back(Look());
        }
        // Taken out here because the recorder goes away with its world at the end of this block.
        tape = recorder.tape();
    }
    EXPECT_EQ(tape.frameCount(), 12);
    // One event each in passes 2, 3 and 8, and two in pass 5, make five.
    EXPECT_EQ(tape.events().size(), 5u);

    testing::HeadlessWorld world;
    auto& playback = world.engine.AddSystem<InputPlayback>(tape);
    world.engine.AddSystem<InputSystem>();
    std::vector<Seen> replayed;
    while (!playback.finished()) {
        // Live input is the replay's no longer: a key pressed now changes nothing.
        Input::InjectKey(KeyCode::D, true);
        // Asked before the Step, since it gives the length of the frame about to run. After the
        // Step, framesPlayed() is the number of the frame just played, counted from 1 as
        // FrameSeconds expects.
        const float seconds = playback.NextFrameSeconds();
        world.engine.Step(seconds);
        EXPECT_EQ(Time::deltaTime(), tape.FrameSeconds(playback.framesPlayed()));
        replayed.push_back(Look());
    }
    // Vector equality also checks the length, so the playback must finish after exactly 12 frames.
    EXPECT_EQ(replayed, recorded);
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
}

TEST(InputRecordingTest, LiveInputComesBackWhenThePlaybackGoes) {
    testing::HeadlessWorld world;
    world.engine.AddSystem<InputSystem>();
    {
        // Live input is blocked from construction until destruction, even with an empty tape and
        // without being added to an engine.
        InputPlayback playback{InputTape{}};
        EXPECT_TRUE(Input::liveInputIgnored());
    }
    EXPECT_FALSE(Input::liveInputIgnored());
    Input::InjectKey(KeyCode::D, true);
    world.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::D));
}

}  // namespace
}  // namespace qm
