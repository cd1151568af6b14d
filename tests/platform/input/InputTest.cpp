// The Input the game reads, driven headless by injected events.

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

// Every test gets a fresh world with an InputSystem. Injected events only queue up; world.Step()
// takes them in, and the Input getters then describe that frame.
class InputTest : public ::testing::Test {
protected:
    InputTest() { input = &world.engine.AddSystem<InputSystem>(); }
    // Queues one event per key in the order given. Nothing changes for the getters until the next
    // Step.
    void Keys(std::initializer_list<KeyCode> keys, bool down) {
        for (KeyCode k : keys) Input::InjectKey(k, down);
    }

    testing::HeadlessWorld world;
    // Points at the system the engine made. It is not owned here and lives as long as world does.
    InputSystem* input = nullptr;
};

// One row of the axis table: the keys held and the raw stick values going in, then the two axis
// values expected out.
struct AxisCase {
    // Becomes the end of the generated test's name, so it must be unique and made of letters,
    // digits and underscores only.
    const char* name;
    std::vector<KeyCode> held;
    float stickX;
    float stickY;
    float horizontal;
    float vertical;
};

class AxisTest : public InputTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisTest, HorizontalAndVerticalCombineKeysAndStick) {
    const AxisCase& c = GetParam();
    for (KeyCode k : c.held) Input::InjectKey(k, true);
    // The stick is injected in every case, even at 0, so all rows take the same path.
    Input::InjectControllerAxis(ControllerAxis::LeftX, c.stickX);
    Input::InjectControllerAxis(ControllerAxis::LeftY, c.stickY);
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), c.vertical);
}

// The rows fit a dead zone of 0.2 whose remainder is stretched back to 0..1: 0.6 gives (0.6 - 0.2)
// / (1 - 0.2) = 0.5, and 0.2 itself still reads 0. Raw values past 1 are clamped. Keys and stick
// are not added; the larger magnitude wins, so key A at -1 against a stick at 0.5 gives -1 and not
// -0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, AxisTest,
    ::testing::Values(AxisCase{"nothing", {}, 0, 0, 0, 0}, AxisCase{"D", {KeyCode::D}, 0, 0, 1, 0},
                      AxisCase{"A", {KeyCode::A}, 0, 0, -1, 0},
                      AxisCase{"A_and_D_cancel", {KeyCode::A, KeyCode::D}, 0, 0, 0, 0},
                      AxisCase{"arrows", {KeyCode::RightArrow, KeyCode::DownArrow}, 0, 0, 1, -1},
                      AxisCase{"W_and_left_arrow", {KeyCode::W, KeyCode::LeftArrow}, 0, 0, -1, 1},
                      AxisCase{"stick_in_dead_zone", {}, 0.15f, -0.2f, 0, 0},
                      AxisCase{"stick_past_dead_zone_rescaled", {}, 0.6f, -1.0f, 0.5f, -1.0f},
                      AxisCase{"stick_out_of_range_clamped", {}, 3.0f, 0, 1.0f, 0},
                      AxisCase{"key_beats_a_smaller_stick", {KeyCode::A}, 0.6f, 0, -1, 0},
                      AxisCase{"stick_beats_no_key", {KeyCode::W}, 0, -0.6f, 0, 1}),
    [](const auto& param) { return std::string(param.param.name); });

// Follows one key through press, hold, repeat and release. Down and up edges are true for a single
// frame each, while the hold spans all frames between them.
TEST_F(InputTest, KeyEdgesLastOneFrameAndHoldingLastsUntilRelease) {
    Input::InjectKey(KeyCode::Space, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "queued events wait for the next frame";
    world.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    // No new event arrives in this frame; stepping alone clears the edge and leaves the hold.
    world.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    Input::InjectKey(KeyCode::Space, true);  // a repeat is not a new press
    world.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    Input::InjectKey(KeyCode::Space, false);
    world.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    world.Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::anyKey());
}

// By the time the frame reads them, key and button are up again. Edges are therefore gathered from
// each event rather than by comparing the state of two frames, which would miss the tap.
TEST_F(InputTest, ATapBetweenTwoFramesIsStillSeen) {
    Input::InjectKey(KeyCode::E, true);
    Input::InjectKey(KeyCode::E, false);
    Input::InjectMouseButton(0, true, {5, 5});
    Input::InjectMouseButton(0, false, {5, 5});
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::E));
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, EveryComponentSeesTheSameInputInAFrame) {
    // A component that injects input in its Update must not change what
    // later components read in the same frame.
    struct Reader : Component {
        std::vector<bool> seen;
        bool inject = false;
        void Update() override {
            // Reads before injecting, so the first entry shows the state before this component's
            // own key press.
            seen.push_back(Input::GetKey(KeyCode::Q));
            if (inject) Input::InjectKey(KeyCode::Q, true);
        }
    };
    auto* first = world.Create("First")->AddComponent<Reader>();
    first->inject = true;
    auto* second = world.Create("Second")->AddComponent<Reader>();
    // The key queued during frame 1 becomes visible to both readers in frame 2, hence false and
    // then true for each.
    world.Step(2);
    EXPECT_EQ(first->seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(second->seen, (std::vector<bool>{false, true}));
}

TEST_F(InputTest, MouseAxesArePerFrameMotionAndPositionStays) {
    Input::InjectMouseMotion({100, 50}, {20, -10});
    Input::InjectMouseMotion({105, 50}, {5, 0});
    world.Step();
    // Motion within a frame adds up and is scaled by a tenth: (20 + 5) * 0.1 = 2.5 across and -10
    // * 0.1 = -1 up. The position is simply the last one reported.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
    EXPECT_EQ(Input::mousePosition(), (Vector3{105, 50, 0}));
    world.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), (Vector3{105, 50, 0}));
}

// A game may ask for a missing axis every frame, so the second read must stay silent or the log
// would fill up.
TEST_F(InputTest, UnknownAxisReadsZeroAndIsLoggedOnce) {
    world.Step();
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_EQ(Log::Count("Input axis 'Jump'"), 1);
}

// Touches are listed in the order the fingers came down, not by id: finger 7 is at index 0 and
// finger 3 at index 1. An index can change when another finger lifts, so only fingerId identifies
// a finger over time.
TEST_F(InputTest, SeveralFingersAtOnceKeepTheirIdsAndPhases) {
    Input::InjectTouch(7, TouchPhase::Began, {10, 10});
    Input::InjectTouch(3, TouchPhase::Began, {200, 100});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    Input::InjectTouch(3, TouchPhase::Moved, {210, 90});
    world.Step();
    // Finger 7 sent no event this frame, so its phase moves from Began to Stationary by itself.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // Measured from the position of the frame before: 210 - 200 = 10 and 90 - 100 = -10.
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, (Vector2{10, -10}));

    Input::InjectTouch(7, TouchPhase::Ended, {12, 10});
    Input::InjectTouch(99, TouchPhase::Moved, {0, 0});  // never touched down: ignored
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2) << "a finger that lifted is reported for the frame it lifted";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    world.Step();
    // Finger 7 is dropped one frame after lifting, and finger 3 moves down to index 0.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    // An index out of range gives a touch with finger id 0 and a log entry instead of failing.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_TRUE(Log::Contains("GetTouch(5)"));
}

TEST_F(InputTest, PointerListenersGetMouseAndFingerEventsInOrder) {
    std::vector<PointerEvent> received;
    // The listener holds a reference to received and runs during Step, so the vector has to
    // outlive the last Step.
    input->AddPointerListener([&](const PointerEvent& e) { received.push_back(e); });
    Input::InjectMouseButton(0, true, {30, 40});
    Input::InjectTouch(2, TouchPhase::Began, {300, 200});
    Input::InjectMouseMotion({35, 40}, {5, 0});
    Input::InjectTouch(2, TouchPhase::Ended, {300, 210});
    Input::InjectMouseButton(1, true, {35, 40});  // only the primary button is a pointer
    Input::InjectMouseButton(0, false, {35, 41});
    world.Step();
    using K = PointerEvent::Kind;
    // Six events go in and five come out, since the secondary button is left out. Mouse and finger
    // events keep the order in which they were injected, not grouped by device.
    const std::vector<std::tuple<K, int, Vector2>> expected = {{K::Down, Input::kMousePointerId, {30, 40}},
                                                               {K::Down, 2, {300, 200}},
                                                               {K::Move, Input::kMousePointerId, {35, 40}},
                                                               {K::Up, 2, {300, 210}},
                                                               {K::Up, Input::kMousePointerId, {35, 41}}};
    // An ASSERT, because the loop below indexes received by the expected size.
    ASSERT_EQ(received.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(received[i].kind, std::get<0>(expected[i])) << i;
        EXPECT_EQ(received[i].pointerId, std::get<1>(expected[i])) << i;
        EXPECT_EQ(received[i].position, std::get<2>(expected[i])) << i;
    }
    world.Step();
    EXPECT_EQ(received.size(), expected.size()) << "events are dispatched once";
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverythingHeld) {
    std::vector<PointerEvent> received;
    input->AddPointerListener([&](const PointerEvent& e) { received.push_back(e); });
    Keys({KeyCode::W, KeyCode::D}, true);
    Input::InjectMouseButton(0, true, {1, 1});
    Input::InjectTouch(4, TouchPhase::Began, {9, 9});
    Input::InjectControllerAxis(ControllerAxis::LeftX, 1.0f);
    world.Step();
    // Drops the two Down events, so that only what the release sends is counted.
    received.clear();
    Input::InjectReleaseAll();
    world.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    // A forced release gives the normal up edge, so code waiting for GetKeyUp still gets its
    // answer.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // The finger is reported as Canceled rather than Ended, and stays listed for this frame.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(received.size(), 2u) << "the mouse and the finger are released for the interface too";
}

TEST_F(InputTest, ANewWorldStartsWithNothingHeld) {
    Input::InjectKey(KeyCode::W, true);
    world.Step();
    ASSERT_TRUE(Input::GetKey(KeyCode::W));
    // The first world is still alive with W held, yet the static Input getters must not carry that
    // key over into the new one.
    testing::HeadlessWorld next;
    next.engine.AddSystem<InputSystem>();
    next.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

TEST(InputWithoutSystemTest, InjectedInputIsReadWithoutTheInputPhase) {
    testing::HeadlessWorld world;
    // Input is reached through static calls and outlives a world, so anything left by an earlier
    // test is cleared before D is queued.
    Input::Reset();
    Input::InjectKey(KeyCode::D, true);
    world.Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    // The edge ends after one frame here too, although no InputSystem was added to advance it.
    world.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::D));
    // D was never released, so it is cleared here to keep it from later tests.
    Input::Reset();
}

TEST(KeyNameTest, NamesEveryKeyAndNothingElse) {
    EXPECT_EQ(KeyName(KeyCode::A), "A");
    EXPECT_EQ(KeyName(KeyCode::Alpha0), "Alpha0");
    EXPECT_EQ(KeyName(KeyCode::RightArrow), "RightArrow");
    EXPECT_EQ(KeyName(KeyCode::F12), "F12");
    EXPECT_EQ(KeyName(KeyCode::JoystickButton3), "JoystickButton3");
    // Count has no name of its own and gives the fallback.
    EXPECT_EQ(KeyName(KeyCode::Count), "None");
}

}  // namespace
}  // namespace qm
