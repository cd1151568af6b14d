/*
 * Pins down the conventions of the math types with known results: handedness, the order of Euler
 * rotations, degrees or radians, and how colours are read and packed. Vectors are compared within
 * a tolerance, because sines and cosines in float rarely land exactly on 0 or 1. Other code relies
 * on these conventions, so a changed sign or order shows up here first.
 */
#include <gtest/gtest.h>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"

namespace qm {
namespace {

// Compares component by component, so a failure names the axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// Known rotations in the left-handed, y-up world: yaw turns forward toward
// right, pitch turns forward down, roll turns up toward left.
TEST(Quaternion, KnownRotationsOfTheAxes) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // The combined cases tell the order of rotations apart. For (90, 90, 0) the pitch takes
    // forward to down and the yaw leaves it there; yaw first would end at right. For (0, 90, 90)
    // the roll takes up to left and the yaw carries left on to forward.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{0, 0, 90}, Vector3::up(), Vector3::left()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        // z first, then x, then y: the roll does not move forward, the pitch then dips it, the yaw turns it.
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},
        {{45, 0, 0}, Vector3::forward(), Vector3{0, -0.70710677f, 0.70710677f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    const Vector3 angles[] = {{0, 0, 0},    {10, 20, 30},   {0, 270, 0},
                              {350, 45, 5}, {30, 200, 300}, {89, 10, 0}};
    for (Vector3 a : angles) {
        Quaternion q = Quaternion::Euler(a);
        // Compares the rotations, not the angles, because different Euler angles can describe the
        // same rotation.
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << a.x << "," << a.y << "," << a.z;
    }
    // Angles come back as positive turns, so -90 is reported as 270.
    ExpectNear(Quaternion::Euler(0, -90, 0).EulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST(Quaternion, LookRotationAngleAndRotateTowards) {
    ExpectNear(Quaternion::LookRotation({1, 0, 0}) * Vector3::forward(), {1, 0, 0});
    ExpectNear(Quaternion::LookRotation({0, 0, -3}) * Vector3::up(), {0, 1, 0});
    // A zero direction has nothing to look along and gives no rotation. The next check looks
    // straight up, where the direction is parallel to the up axis and cannot fix the roll, yet
    // forward must still come out right.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());

    Quaternion a = Quaternion::identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    // The step is in degrees here, whereas Vector3::RotateTowards below takes radians.
    Quaternion step = Quaternion::RotateTowards(a, b, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(a, step), 30.0f, 1e-3f);
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 120.0f), b) << "never overshoots";
    ExpectNear(Quaternion::Slerp(a, b, 0.5f) * Vector3::forward(), {0.70710677f, 0, 0.70710677f});
    ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
}

TEST(Vector3, SphericalHelpers) {
    // Direction and length blend separately: halfway between the axes is 45 degrees, and halfway
    // between lengths 2 and 4 is 3.
    ExpectNear(Vector3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f), Vector3{0.70710677f, 0, 0.70710677f} * 3.0f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle({0, 0, 1}, {1, 0, 0}, Vector3::up()), 90.0f, 1e-4f);
    Vector3 turned = Vector3::RotateTowards({0, 0, 1}, {1, 0, 0}, Mathf::PI / 4.0f, 0.0f);
    ExpectNear(turned, {0.70710677f, 0, 0.70710677f});
    // Ten radians is far more than the quarter turn needed, so the result must stop at the target.
    ExpectNear(Vector3::RotateTowards({0, 0, 1}, {1, 0, 0}, 10.0f, 0.0f), {1, 0, 0});
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 2, 3}, {4, 6, 3}), 5.0f);
    EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, 5, 6}), 32.0f);
    ExpectNear(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    // Normalizing zero must not divide by its length, which would give NaN.
    EXPECT_EQ(Vector3::zero().Normalized(), Vector3::zero());
}

// A blend of a point with itself, or with a point a hair away, must stay on
// the straight way: a follow camera blends its position with its target
// every frame, and any sideways error adds up while the target stands still.
TEST(Vector3, SphericalBlendOfNearlyEqualPointsStaysPut) {
    const Vector3 points[] = {{4, 9, 1}, {101.5f, 8, -6}, {70, 9, -6}, {-3, 0.25f, 1200}, {0, 5, 0}};
    for (Vector3 p : points) {
        SCOPED_TRACE(p.x);
        Vector3 blended = p;
        // Each result feeds the next blend, so an error too small to see in one step builds up
        // over 600.
        for (int i = 0; i < 600; ++i) blended = Vector3::Slerp(blended, p, 0.5f);
        // The tolerance grows with the distance from the origin, as the spacing of floats does:
        // about 0.012 for the point at 1200.
        EXPECT_LT(Vector3::Distance(blended, p), 1e-5f * p.Magnitude());
        Vector3 turned = p;
        for (int i = 0; i < 600; ++i) turned = Vector3::RotateTowards(turned, p, 1e-5f, 0.0f);
        EXPECT_LT(Vector3::Distance(turned, p), 1e-5f * p.Magnitude());
        // A small step still closes half the gap.
        const Vector3 near = p + Vector3{0.001f, 0, 0};
        const Vector3 half = Vector3::Slerp(p, near, 0.5f);
        // Even at 1200 the tolerance is only about 0.00024, less than the expected move of 0.0005,
        // so a blend that stays put fails.
        EXPECT_NEAR(half.x, p.x + 0.0005f, 2e-7f * p.Magnitude() + 1e-6f);
    }
}

// Hex text needs the leading # and six or eight digits in either case; without the last two the
// colour is opaque.
TEST(Color, HexAndNames) {
    EXPECT_EQ(Color::FromHex("#FF8000"), Color::FromBytes(255, 128, 0));
    EXPECT_EQ(Color::FromHex("#ff800080"), Color::FromBytes(255, 128, 0, 128));
    EXPECT_FALSE(Color::FromHex("FF8000"));
    EXPECT_FALSE(Color::FromHex("#FF80"));
    EXPECT_FALSE(Color::FromHex("#GG8000"));
    EXPECT_EQ(Color::FromName("orange"), Color::FromBytes(255, 165, 0));
    EXPECT_FALSE(Color::FromName("sparkly"));
    // Red goes into the highest byte and alpha into the lowest: 255, 165, 0 and 255 become FF, A5,
    // 00 and FF.
    EXPECT_EQ(Color::FromBytes(255, 165, 0).ToRGBA32(), 0xFFA500FFu);
}

}  // namespace
}  // namespace qm
