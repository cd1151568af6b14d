// The autopilot's hands: what each control reads as on the game's side.

#include <gtest/gtest.h>

#include <vector>

#include "autopilot/Controls.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

// Gives orders to a Controls object and checks what the game then reads through Input. A test sets
// the stick, a tap or a click on `hands`, steps the headless world so the orders arrive as input
// events, and reads the axes, keys or mouse buttons for that frame. The listener keeps a copy of
// each event in `heard`, so a test can also count what was sent.
class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() {
        world.engine.AddSystem<InputSystem>();
        Input::SetEventListener([this](const InputEvent& e) { heard.push_back(e); });
    }
    // The listener captures this fixture but is held by the static Input, so it is emptied before
    // `heard` goes away.
    ~ControlsTest() override { Input::SetEventListener({}); }

    testing::HeadlessWorld world;
    std::vector<InputEvent> heard;
    Controls hands;
};

TEST_F(ControlsTest, TheStickReadsBackAsTheDirectionHeldPastTheDeadZone) {
    // {3, 4} has length 5 and must come back no longer than 1.
    const Vector2 directions[] = {
        {1.0f, 0.0f}, {0.5f, -0.5f}, {-0.125f, 0.25f}, {3.0f, 4.0f}, {0.005f, 0.0f}};
    for (Vector2 d : directions) {
        SCOPED_TRACE(std::to_string(d.x) + ", " + std::to_string(d.y));
        hands.Stick(d);
        world.Step();
        // The axes are compared with the stick's own reading, as rounding and the length limit can
        // make it differ from `d`.
        const Vector2 held = hands.stick();
        EXPECT_LE(held.Magnitude(), 1.0f + 1e-6f);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), held.x, 1e-6f);
        EXPECT_NEAR(Input::GetAxis("Vertical"), held.y, 1e-6f);
    }
    // Relies on {0.005, 0} being the last direction of the list.
    EXPECT_EQ(hands.stick(), Vector2{}) << "a hair of a deflection rounds to none";
}

TEST_F(ControlsTest, OnlyChangesReachTheGame) {
    hands.Stick({0.5f, 0.5f});
    world.Step();
    const std::size_t once = heard.size();
    // Both axes leave zero, one event each.
    EXPECT_EQ(once, 2u);
    hands.Stick({0.5f, 0.5f});
    hands.Stick({0.501f, 0.5f});  // the same step of the stick
    hands.Release();              // nothing was pressed
    world.Step();
    EXPECT_EQ(heard.size(), once);
}

TEST_F(ControlsTest, ATapIsOneFrameDownAndAClickIsADownThenAnUp) {
    hands.Tap(KeyCode::J);
    hands.Tap(KeyCode::J);  // a finger already on the key
    hands.Click({100.0f, 50.0f});
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::J));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    hands.Release();
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::J));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100.0f, 50.0f, 0.0f));
    // J down, button down, J up, button up: the second tap adds nothing.
    EXPECT_EQ(heard.size(), 4u);
}

}  // namespace
}  // namespace qm
