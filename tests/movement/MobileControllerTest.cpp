#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "MovementFixture.h"
#include "platform/input/KeyCode.h"

namespace qm::testing {
namespace {

constexpr float kTolerance = 1e-4f;

class JoystickTest : public MovementTest {
protected:
    JoystickTest() {
        Joystick();
        world.Step();
    }

    void ExpectReads(float horizontal, float vertical) const {
        EXPECT_NEAR(joystick->Horizontal(), horizontal, kTolerance);
        EXPECT_NEAR(joystick->Vertical(), vertical, kTolerance);
    }
    void ExpectKnobAt(Vector2 position) const {
        EXPECT_NEAR(Knob()->anchoredPosition().x, position.x, 1e-2f);
        EXPECT_NEAR(Knob()->anchoredPosition().y, position.y, 1e-2f);
    }
};

// ---- the finger on the background ----

struct FingerCase {
    friend void PrintTo(const FingerCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    Vector2 press;                // pixels from the joystick's centre
    std::optional<Vector2> move;  // then dragged here, finger still down
    float horizontal;
    float vertical;
    Vector2 knob;  // canvas units from the centre
};

class FingerTest : public JoystickTest, public ::testing::WithParamInterface<FingerCase> {};

TEST_P(FingerTest, ReadsTheDeflectionAndPlacesTheKnob) {
    const FingerCase& c = GetParam();
    ui.Press(kStickCentre + c.press);
    if (c.move) DragTo(*c.move);
    ExpectReads(c.horizontal, c.vertical);
    ExpectKnobAt(c.knob);
}

const float kDiagonal = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Joystick, FingerTest,
    ::testing::Values(
        // Half the width is full deflection; the knob sits under the finger.
        FingerCase{"PressAloneDeflects", {-50.0f, 20.0f}, {}, -0.5f, 0.2f, {-50.0f, 20.0f}},
        FingerCase{"DeadZoneReadsZero", {}, Vector2{5.0f, 0.0f}, 0.0f, 0.0f, {5.0f, 0.0f}},
        FingerCase{"DeadZoneEdgeCounts", {}, Vector2{10.0f, 0.0f}, 0.1f, 0.0f, {10.0f, 0.0f}},
        FingerCase{"DownwardOnly", {}, Vector2{0.0f, -60.0f}, 0.0f, -0.6f, {0.0f, -60.0f}},
        FingerCase{"RightRim", {}, Vector2{100.0f, 0.0f}, 1.0f, 0.0f, {100.0f, 0.0f}},
        FingerCase{"PastTheRimStopsAtIt", {}, Vector2{260.0f, 0.0f}, 1.0f, 0.0f, {100.0f, 0.0f}},
        FingerCase{"BeyondTheCornerAlongTheDiagonal",
                   {},
                   Vector2{150.0f, 150.0f},
                   kDiagonal,
                   kDiagonal,
                   {100.0f * kDiagonal, 100.0f * kDiagonal}},
        // Fewer pixels than the interface's drag threshold after the press
        // still move the knob: it follows the finger from the first pixel.
        FingerCase{
            "SmallMotionAfterThePress", {30.0f, 0.0f}, Vector2{36.0f, 0.0f}, 0.36f, 0.0f, {36.0f, 0.0f}}),
    CaseName{});

TEST_F(JoystickTest, EachAxisScalesByItsOwnSide) {
    joystick->GetComponent<RectTransform>()->SetSizeDelta({200.0f, 100.0f});
    Hold({-40.0f, 25.0f});
    ExpectReads(-0.4f, 0.5f);
    ExpectKnobAt({-40.0f, 25.0f});
}

TEST_F(JoystickTest, ReleaseCentresTheKnobAndZeroesTheInput) {
    Hold({100.0f, -40.0f});
    ASSERT_GT(joystick->Horizontal(), 0.5f);
    Lift({100.0f, -40.0f});
    ExpectReads(0.0f, 0.0f);
    ExpectKnobAt({0.0f, 0.0f});
}

TEST_F(JoystickTest, ReleasedAnywhereOnTheScreenLetsGo) {
    Hold({100.0f, 0.0f});
    ui.Release({1000.0f, 600.0f});  // the finger slid off the joystick before lifting
    ExpectReads(0.0f, 0.0f);
    ExpectKnobAt({0.0f, 0.0f});
}

TEST_F(JoystickTest, HidingItWhileHeldLetsGo) {
    // A hidden widget never receives the finger's release; shown again it
    // must not carry the old deflection.
    Hold({100.0f, 0.0f});
    joystick->gameObject().SetActive(false);
    joystick->gameObject().SetActive(true);
    ExpectReads(0.0f, 0.0f);
    ExpectKnobAt({0.0f, 0.0f});
}

TEST_F(JoystickTest, ABackgroundSqueezedToNothingKeepsTheLastInput) {
    Hold({50.0f, 0.0f});
    joystick->GetComponent<RectTransform>()->SetSizeDelta({0.0f, 0.0f});
    DragTo({80.0f, 30.0f});
    EXPECT_TRUE(std::isfinite(joystick->Horizontal()));
    ExpectReads(0.5f, 0.0f);
}

// ---- the platform axes behind an idle joystick ----

struct AxisCase {
    friend void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::optional<KeyCode> key;
    std::optional<ControllerAxis> stick;
    float stickValue;
    float horizontal;
    float vertical;
};

class IdleJoystickTest : public JoystickTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(IdleJoystickTest, ReadsThePlatformAxes) {
    const AxisCase& c = GetParam();
    if (c.key) Input::InjectKey(*c.key, true);
    if (c.stick) Input::InjectControllerAxis(*c.stick, c.stickValue);
    world.Step();
    ExpectReads(c.horizontal, c.vertical);
}

INSTANTIATE_TEST_SUITE_P(
    Joystick, IdleJoystickTest,
    ::testing::Values(AxisCase{"KeyD", KeyCode::D, {}, 0.0f, 1.0f, 0.0f},
                      AxisCase{"LeftArrow", KeyCode::LeftArrow, {}, 0.0f, -1.0f, 0.0f},
                      AxisCase{"KeyS", KeyCode::S, {}, 0.0f, 0.0f, -1.0f},
                      // The stick's own shaping: 0.2 dead, the rest spread over [0, 1].
                      AxisCase{"StickHalfRight", {}, ControllerAxis::LeftX, 0.6f, 0.5f, 0.0f},
                      // The joystick's dead zone is for the finger; the platform's
                      // axes pass through unchanged.
                      AxisCase{"StickBarelyUp", {}, ControllerAxis::LeftY, 0.24f, 0.0f, 0.05f}),
    CaseName{});

TEST_F(JoystickTest, AHeldAxisOverridesTheKeyboardAndAnIdleOneDoesNot) {
    Input::InjectKey(KeyCode::A, true);
    Input::InjectKey(KeyCode::W, true);
    Hold({50.0f, 0.0f});
    // x is held by the finger; y is exactly 0, so the W key shows through.
    ExpectReads(0.5f, 1.0f);
}

}  // namespace
}  // namespace qm::testing
