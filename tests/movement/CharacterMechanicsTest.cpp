/*
 * Runs a fighter on a headless world from joystick, keyboard and controller input, and checks how
 * far its feet travel, which way it faces, its Move flag and its fall speed. Most tests build the
 * fighter first, apply input through the fixture, then record a starting position and step a known
 * number of frames, so a distance can be compared with a speed. The order matters because the
 * pointer helpers step frames themselves, and the fighter may already move during them.
 * Parameterised suites cover deflections, input sources and missing sibling components; the
 * remaining tests change stun, canMove or the ground underfoot in mid-run.
 */
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "MovementFixture.h"
#include "platform/core/Log.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Mathf.h"

namespace qm::testing {
namespace {

// The tolerance applies to each component separately, not to the distance between the points.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Vector3::Angle gives unsigned degrees, so this tells how far apart two directions are but not
// which way the turn went.
float Radians(Vector3 a, Vector3 b) { return Vector3::Angle(a, b) * Mathf::Deg2Rad; }

class WalkTest : public MovementTest {
protected:
    WalkTest() { Joystick(); }

    /// A platform 2 high whose edge is at x = 2, the fighter standing on it
    /// half a unit from the edge.
    void OnAPlatform(float speed = 5.0f) {
        // Centred at height 1 and 2 high, the box has its top at y = 2; half its width of 4 puts
        // the edge at x = 2.
        Box("Platform", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
        Fighter({1.5f, 2.0f, 0.0f}, speed);
        ASSERT_TRUE(mechanics->characterController->isGrounded());
    }

    /// Runs right until the fighter has left the platform and is falling.
    void RunOffTheEdge() {
        Hold({100.0f, 0.0f});
        // Goes on while either condition holds, so it ends only once the fighter is off the ground
        // and at least 0.2 below the platform's top. The 60-frame cap keeps a fighter that never
        // falls from looping forever.
        for (int i = 0; i < 60 && (mechanics->characterController->isGrounded() || Feet().y > 1.8f); ++i) {
            world.Step();
        }
        ASSERT_FALSE(mechanics->characterController->isGrounded());
        ASSERT_LT(Feet().y, 1.8f);
        // Leaves some height above the floor, so the callers still have a fall to observe.
        ASSERT_GT(Feet().y, 0.5f);
    }
};

// ---- speed and direction ----

struct RunCase {
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    Vector2 finger;    // pixels from the joystick's centre
    Vector3 velocity;  // units per second at speed 5
};

class RunTest : public WalkTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTest, RunsAtTheDeflectionTimesMovementSpeed) {
    const RunCase& c = GetParam();
    Fighter();
    Hold(c.finger);
    // Taken after Hold, whose two frames may already have moved the fighter.
    const Vector3 start = Feet();
    world.Step(60);
    // Sixty frames of 1/60 s make one second, so the displacement equals the velocity in units per
    // second.
    ExpectNear(Feet() - start, c.velocity, 0.02f);
    EXPECT_TRUE(mechanics->characterController->isGrounded());
    EXPECT_TRUE(MoveFlag());
    // A speed of 5 is more than π radians: the fighter faces its way at once.
    ExpectNear(Facing(), c.velocity.Normalized(), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Walk, RunTest,
                         ::testing::Values(RunCase{"FullRight", {100.0f, 0.0f}, {5.0f, 0.0f, 0.0f}},
                                           RunCase{"HalfLeft", {-50.0f, 0.0f}, {-2.5f, 0.0f, 0.0f}},
                                           RunCase{"UpIsWorldForward", {0.0f, 100.0f}, {0.0f, 0.0f, 5.0f}},
                                           RunCase{"PastTheCorner",
                                                   {150.0f, -150.0f},
                                                   {5.0f * std::sqrt(0.5f), 0.0f, -5.0f * std::sqrt(0.5f)}}),
                         CaseName{});

TEST_F(WalkTest, ADeadZoneDeflectionStandsStill) {
    Fighter();
    // 5 of 100 pixels is a deflection of 0.05, inside the joystick's dead zone.
    Hold({5.0f, 0.0f});
    const Vector3 start = Feet();
    world.Step(30);
    ExpectNear(Feet(), start, 1e-4f);
    EXPECT_FALSE(MoveFlag());
}

TEST_F(WalkTest, ReleaseStopsTheFighterFacingItsLastWay) {
    Fighter();
    Hold({-100.0f, 0.0f});
    world.Step(20);
    ASSERT_TRUE(MoveFlag());
    Lift();
    const Vector3 stopped = Feet();
    world.Step(30);
    ExpectNear(Feet(), stopped, 1e-4f);
    ExpectNear(Facing(), Vector3::left(), 1e-4f);
    EXPECT_FALSE(MoveFlag());
}

// ---- the platform axes ----

struct AxisCase {
    friend void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    bool joystick;  // whether the scene has one at all
    std::optional<KeyCode> key;
    // The raw stick value, before the platform's own dead zone is applied.
    float stickX;
    Vector3 velocity;
};

// Derives from MovementTest rather than WalkTest, whose constructor would always create a
// joystick.
class AxisWalkTest : public MovementTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisWalkTest, WalksOnTheKeyboardAndControllerAxes) {
    const AxisCase& c = GetParam();
    if (c.joystick) Joystick();
    Fighter();
    if (c.key) Input::InjectKey(*c.key, true);
    Input::InjectControllerAxis(ControllerAxis::LeftX, c.stickX);
    world.Step();  // the injected state arrives with this frame
    const Vector3 start = Feet();
    world.Step(60);
    ExpectNear(Feet() - start, c.velocity, 0.02f);
}

// The stick's first 0.2 is dead and the rest is spread over 0 to 1, so 0.6 becomes (0.6 - 0.2) /
// 0.8 = 0.5, or 2.5 units per second.
INSTANTIATE_TEST_SUITE_P(
    Walk, AxisWalkTest,
    ::testing::Values(AxisCase{"KeyWithIdleJoystick", true, KeyCode::W, 0.0f, {0.0f, 0.0f, 5.0f}},
                      AxisCase{"KeyWithoutJoystick", false, KeyCode::A, 0.0f, {-5.0f, 0.0f, 0.0f}},
                      AxisCase{"StickWithoutJoystick", false, {}, 0.6f, {2.5f, 0.0f, 0.0f}}),
    CaseName{});

TEST_F(WalkTest, AJoystickDestroyedMidBattleLeavesTheKeyboard) {
    Fighter();
    Object::DestroyImmediate(&joystick->gameObject());
    // The fixture's pointer would otherwise dangle after the immediate destruction.
    joystick = nullptr;
    Input::InjectKey(KeyCode::D, true);
    world.Step();
    const Vector3 start = Feet();
    world.Step(60);
    ExpectNear(Feet() - start, {5.0f, 0.0f, 0.0f}, 0.02f);
}

// ---- facing ----

TEST_F(WalkTest, FrozenFighterReversesAtHalfARadianPerFrameWhateverTheFrameTime) {
    Fighter({}, 0.5f);
    Hold({0.0f, 100.0f});
    ASSERT_NEAR(Radians(Facing(), Vector3::forward()), 0.0f, 1e-4f);

    // Read before the drag, because DragTo steps a frame and that frame already makes the first
    // turn.
    Vector3 before = Facing();
    DragTo({0.0f, -100.0f});  // a full reversal
    const float frames[] = {1.0f / 30.0f, 1.0f / 120.0f, 1.0f / 60.0f, 0.1f, 1.0f / 60.0f};
    // Six checks but only five steps, the drag having supplied the first turn. Six turns of 0.5
    // make 3.0 of the π radians, leaving about 0.14.
    for (int i = 0; i <= 5; ++i) {
        SCOPED_TRACE("turning frame " + std::to_string(i));
        EXPECT_NEAR(Radians(before, Facing()), 0.5f, 1e-3f);
        // The turn is about the world's up: the fighter stays upright.
        EXPECT_NEAR(Facing().y, 0.0f, 1e-5f);
        EXPECT_NEAR(mechanics->transform().up().y, 1.0f, 1e-5f);
        before = Facing();
        if (i < 5) world.engine.Step(frames[i]);
    }
    world.Step();  // the last 0.14 radians
    ExpectNear(Facing(), Vector3::back(), 1e-3f);
    // One more frame shows that the finished turn neither overshoots nor swings on.
    world.Step();
    ExpectNear(Facing(), Vector3::back(), 1e-3f);
}

TEST_F(WalkTest, InputAHairOffStraightAheadLeavesTheFacingAlone) {
    // Measured from the world's forward: within a degree of it (but not on
    // it) the fighter keeps whatever way it faces.
    Fighter({}, 5.0f, 90.0f);
    ASSERT_NEAR(Radians(Facing(), Vector3::right()), 0.0f, 1e-4f);
    Input::InjectControllerAxis(ControllerAxis::LeftX, 0.208f);  // shaped to 0.01: about 0.6°
    Input::InjectControllerAxis(ControllerAxis::LeftY, 1.0f);
    world.Step(10);
    ExpectNear(Facing(), Vector3::right(), 1e-4f);
    EXPECT_GT(Feet().z, 0.5f);

    Input::InjectControllerAxis(ControllerAxis::LeftX, 0.0f);  // exactly ahead
    world.Step(2);
    ExpectNear(Facing(), Vector3::forward(), 1e-4f);
}

// ---- stun, gravity, the switch ----

TEST_F(WalkTest, StunnedFighterNeitherMovesNorTurns) {
    Fighter();
    Hold({100.0f, 0.0f});
    world.Step(10);
    stats->stun = true;
    DragTo({-100.0f, 0.0f});
    // DragTo has already run one stunned frame; the position must hold from here.
    const Vector3 held = Feet();
    world.Step(30);
    ExpectNear(Feet(), held, 1e-4f);
    ExpectNear(Facing(), Vector3::right(), 1e-4f);
    EXPECT_FALSE(MoveFlag());

    stats->stun = false;
    world.Step(30);
    // Half a second at speed 5 covers about 2.5 units, so 2 leaves a margin.
    EXPECT_LT(Feet().x, held.x - 2.0f);
    ExpectNear(Facing(), Vector3::left(), 1e-4f);
    EXPECT_TRUE(MoveFlag());
}

TEST_F(WalkTest, WalkingOffALedgeFallsAtTwentyUnitsPerSecondSquaredAndLandsAtMinusOne) {
    OnAPlatform();
    RunOffTheEdge();
    // Frames of another length than the rest of the suite's: the fall
    // follows the frame time, whatever it is.
    constexpr float kFallFrame = 1.0f / 40.0f;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("falling frame " + std::to_string(i));
        const float speed = mechanics->gravityForce;
        const float height = Feet().y;
        world.engine.Step(kFallFrame);
        ASSERT_FALSE(mechanics->characterController->isGrounded());
        EXPECT_NEAR(mechanics->gravityForce - speed, -20.0f * kFallFrame, 1e-4f);
        // The move uses the speed from before the frame, and gravity is added for the next one.
        // From -3, a 1/40 s frame drops the feet 0.075 and leaves the speed at -3.5.
        EXPECT_NEAR(Feet().y - height, speed * kFallFrame, 1e-3f);
    }
    world.Step(60);
    EXPECT_TRUE(mechanics->characterController->isGrounded());
    // Compared exactly: landing sets the value instead of accumulating towards it.
    EXPECT_EQ(mechanics->gravityForce, -1.0f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
}

TEST_F(WalkTest, StunInTheAirCountsTheFallWithoutApplyingIt) {
    OnAPlatform();
    RunOffTheEdge();
    stats->stun = true;
    const Vector3 hanging = Feet();
    const float speed = mechanics->gravityForce;
    world.Step(10);
    ExpectNear(Feet(), hanging, 1e-4f);
    // Ten frames add 10 × 20 / 60, about 3.33, to the downward speed while the feet stay put.
    EXPECT_NEAR(mechanics->gravityForce, speed - 10.0f * 20.0f * kFrame, 1e-3f);
    EXPECT_FALSE(MoveFlag());

    stats->stun = false;
    world.Step(60);
    EXPECT_TRUE(mechanics->characterController->isGrounded());
    EXPECT_EQ(mechanics->gravityForce, -1.0f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
}

TEST_F(WalkTest, CanMoveOffFreezesEverythingIncludingTheFall) {
    OnAPlatform();
    RunOffTheEdge();
    mechanics->canMove = false;
    const Vector3 hanging = Feet();
    const Vector3 facing = Facing();
    const float speed = mechanics->gravityForce;
    world.Step(20);
    ExpectNear(Feet(), hanging, 1e-5f);
    ExpectNear(Facing(), facing, 1e-5f);
    // Unlike stun, which lets the fall speed grow, canMove off leaves it exactly as it was.
    EXPECT_EQ(mechanics->gravityForce, speed);
}

// Fighter() is not used here, so the fixture's mechanics stays null and Feet() and Facing() can't
// be called; positions are read from the objects themselves.
TEST_F(WalkTest, AFighterClonedFromATemplateDrivesItsOwnMoverFromTheStart) {
    GameObject* original = world.scene->CreateTemplate("Player");
    original->AddComponent<CharacterController>()->SetCenter({0.0f, 1.0f, 0.0f});
    original->AddComponent<CharacterStats>()->movementSpeed = 5.0f;
    original->AddComponent<CharacterMechanics>();
    GameObject* clone = Object::Instantiate(original, Vector3{3.0f, 0.0f, 0.0f}, Quaternion::identity());
    auto* cloned = clone->GetComponent<CharacterMechanics>();
    // Before its first frame, as a spell starting alongside it would see it.
    EXPECT_EQ(cloned->characterController.Get(), clone->GetComponent<CharacterController>());
    Hold({0.0f, 100.0f});
    world.Step(30);
    EXPECT_GT(clone->transform().position().z, 2.0f);
    // The template must stay where it was; a clone still tied to the original's mover would shift
    // it.
    EXPECT_EQ(original->transform().position(), Vector3::zero());
}

// ---- a fighter put together wrongly ----

struct MissingCase {
    friend void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    // FighterPart bits for the components that are added beside CharacterMechanics.
    int siblings;
    bool walks;
    const char* logged;  // nullptr: nothing to report
};

class MissingSiblingTest : public WalkTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingSiblingTest, WalksOrStandsWithoutCrashing) {
    const MissingCase& c = GetParam();
    Fighter({}, 5.0f, 0.0f, c.siblings);
    Hold({100.0f, 0.0f});
    world.Step(30);
    // Thirty frames at speed 5 cover about 2.5 units, so passing x = 2 separates walking from
    // standing. MoveFlag() is avoided because it dereferences the Animator, which one case lacks.
    EXPECT_EQ(Feet().x > 2.0f, c.walks) << "x = " << Feet().x;
    if (c.logged) {
        EXPECT_TRUE(Log::Contains(c.logged));
    }
}

// Only the Animator is optional for walking. Without the mover or the stats the fighter stands
// still and the log names the absent component.
INSTANTIATE_TEST_SUITE_P(
    Walk, MissingSiblingTest,
    ::testing::Values(MissingCase{"NoAnimator", kStats | kMover, true, nullptr},
                      MissingCase{"NoMover", kStats | kAnimator, false, "no CharacterController"},
                      MissingCase{"NoStats", kMover | kAnimator, false, "no CharacterStats"}),
    CaseName{});

}  // namespace
}  // namespace qm::testing
