#include <cmath>

#include "PhysicsFixture.h"

namespace qm::testing {
namespace {

class MoverTest : public PhysicsTest {
protected:
    MoverTest() { Box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}); }

    CharacterController* Player(Vector3 feet) {
        GameObject* object = world.Create("Player");
        object->transform().SetPosition(feet);
        auto* mover = object->AddComponent<CharacterController>();
        mover->SetCenter({0.0f, 1.0f, 0.0f});
        return mover;
    }

    /// Walks as the game does: `velocity` per second plus a gravity of 20 u/s²
    /// that resets to −1 u/s on ground, for `frames` frames of 1/60 s.
    void Walk(CharacterController* mover, Vector3 velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            Vector3 step = velocity;
            step.y = fall;
            mover->Move(step * HeadlessWorld::kFrame);
            fall = mover->isGrounded() ? -1.0f : fall - 20.0f * HeadlessWorld::kFrame;
            world.Step();
        }
    }

    static Vector3 Feet(const CharacterController* mover) { return mover->transform().position(); }

    float fall = -1.0f;
};

TEST_F(MoverTest, StandsOnTheFloor) {
    CharacterController* mover = Player({0.0f, 1.0f, 0.0f});
    Walk(mover, Vector3::zero(), 60);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(Feet(mover).y, 0.0f, mover->skinWidth() + 0.005f);
    EXPECT_GE(Feet(mover).y, 0.0f);
    EXPECT_TRUE(mover->collisionFlags() & CharacterController::Below);
}

TEST_F(MoverTest, SlidesAlongAWallHitAtFortyFiveDegrees) {
    Box("Wall", {0.0f, 1.5f, 3.0f}, {40.0f, 3.0f, 1.0f});  // its face at z = 2.5
    CharacterController* mover = Player(Vector3::zero());
    const float speed = 4.0f;
    Vector3 diagonal = Vector3{1.0f, 0.0f, 1.0f}.Normalized() * speed;
    Walk(mover, diagonal, 120);  // 2 s: 8 units along the diagonal
    Vector3 feet = Feet(mover);
    EXPECT_LE(feet.z, 2.5f - 0.5f + 1e-3f) << "never into the wall";
    EXPECT_GT(feet.z, 2.5f - 0.5f - 0.05f) << "pressed against it";
    // Along the wall it keeps the x part of its motion: 8 × cos 45° ≈ 5.66.
    EXPECT_NEAR(feet.x, 8.0f * std::sqrt(0.5f), 0.1f);
    EXPECT_TRUE(mover->isGrounded());
}

TEST_F(MoverTest, FallsOffALedgeAndLandsBelow) {
    Box("Platform", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f});  // top at y = 2, edge at x = 2
    CharacterController* mover = Player({0.0f, 2.0f, 0.0f});
    Walk(mover, Vector3::zero(), 10);
    ASSERT_TRUE(mover->isGrounded());
    ASSERT_NEAR(Feet(mover).y, 2.0f, 0.03f);

    Walk(mover, {4.0f, 0.0f, 0.0f}, 40);  // well past the edge
    EXPECT_GT(Feet(mover).x, 2.5f);
    Walk(mover, Vector3::zero(), 60);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(Feet(mover).y, 0.0f, 0.03f);
}

TEST_F(MoverTest, ClimbsStepsUpToItsStepOffsetOnly) {
    Box("Low step", {3.0f, 0.1f, 0.0f}, {2.0f, 0.2f, 2.0f});    // 0.2 high, below the 0.3 offset
    Box("High step", {3.0f, 0.25f, 6.0f}, {2.0f, 0.5f, 2.0f});  // 0.5 high
    CharacterController* low = Player({0.0f, 0.0f, 0.0f});
    Walk(low, Vector3::zero(), 5);
    Walk(low, {3.0f, 0.0f, 0.0f}, 60);
    EXPECT_NEAR(Feet(low).y, 0.2f, 0.03f);

    Object::Destroy(&low->gameObject());
    world.Step();
    CharacterController* high = Player({0.0f, 0.0f, 6.0f});
    fall = -1.0f;
    Walk(high, Vector3::zero(), 5);
    Walk(high, {3.0f, 0.0f, 0.0f}, 60);
    EXPECT_NEAR(Feet(high).y, 0.0f, 0.03f);
    EXPECT_LT(Feet(high).x, 2.0f - 0.5f + 1e-3f);
}

TEST_F(MoverTest, SwitchedOffItPassesThroughEverything) {
    Box("Wall", {2.0f, 1.5f, 0.0f}, {1.0f, 3.0f, 10.0f});
    CharacterController* mover = Player(Vector3::zero());
    mover->SetEnabled(false);
    for (int i = 0; i < 10; ++i) mover->Move({0.5f, 0.0f, 0.0f});
    EXPECT_NEAR(Feet(mover).x, 5.0f, 1e-4f);
    EXPECT_FALSE(mover->isGrounded());
    EXPECT_TRUE(Physics::OverlapSphere(Feet(mover) + Vector3{0, 1, 0}, 0.1f, Physics::kAllLayers).empty())
        << "switched off it is not in the world";

    mover->SetEnabled(true);
    mover->Move({-3.5f, 0.0f, 0.0f});  // back toward the wall, which now stops it
    EXPECT_GE(Feet(mover).x, 2.5f + 0.5f - 1e-3f);
}

TEST_F(MoverTest, OtherFightersBlockTheWay) {
    Fighter("Bot", {3.0f, 0.0f, 0.0f});
    CharacterController* mover = Player(Vector3::zero());
    Walk(mover, {3.0f, 0.0f, 0.0f}, 60);
    EXPECT_LE(Feet(mover).x, 2.0f + 1e-3f);
    EXPECT_GT(Feet(mover).x, 1.9f);
}

}  // namespace
}  // namespace qm::testing
