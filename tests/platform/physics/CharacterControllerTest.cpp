#include <algorithm>
#include <cmath>
#include <string>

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
    Box("Step just below the offset", {3.0f, 0.125f, -6.0f}, {2.0f, 0.25f, 2.0f});
    CharacterController* near = Player({0.0f, 0.0f, -6.0f});
    fall = -1.0f;
    Walk(near, Vector3::zero(), 5);
    Walk(near, {3.0f, 0.0f, 0.0f}, 60);
    EXPECT_NEAR(Feet(near).y, 0.25f, 0.03f);

    Object::Destroy(&near->gameObject());
    world.Step();
    CharacterController* high = Player({0.0f, 0.0f, 6.0f});
    fall = -1.0f;
    Walk(high, Vector3::zero(), 5);
    Walk(high, {3.0f, 0.0f, 0.0f}, 60);
    EXPECT_NEAR(Feet(high).y, 0.0f, 0.03f);
    EXPECT_LT(Feet(high).x, 2.0f - 0.5f + 1e-3f);
}

TEST_F(MoverTest, WalksUpSlopesUpToItsSlopeLimitAndStandsOnThem) {
    struct Case {
        float degrees;
        bool climbs;
    } cases[] = {{30.0f, true}, {60.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // A ramp whose surface leaves the floor at z = 2 and rises toward +z.
        const float rad = c.degrees * Mathf::Deg2Rad;
        GameObject* ramp = Box("Ramp", {0.0f, -std::cos(rad), 2.0f + std::sin(rad)}, {4.0f, 2.0f, 8.0f});
        ramp->transform().SetRotation(Quaternion::Euler(-c.degrees, 0.0f, 0.0f));
        CharacterController* mover = Player(Vector3::zero());
        fall = -1.0f;
        Walk(mover, Vector3::zero(), 5);
        Walk(mover, {0.0f, 0.0f, 3.0f}, 90);
        if (c.climbs) {
            EXPECT_GT(Feet(mover).y, 1.0f);
            ASSERT_TRUE(mover->isGrounded());
            Vector3 standing = Feet(mover);
            Walk(mover, Vector3::zero(), 60);
            EXPECT_LT(Vector3::Distance(Feet(mover), standing), 0.02f) << "it does not slide down";
        } else {
            EXPECT_LT(Feet(mover).y, 0.35f);
            Walk(mover, Vector3::zero(), 60);
            EXPECT_LT(Feet(mover).y, 0.05f) << "back at the foot of the ramp";
        }
        Object::Destroy(ramp);
        Object::Destroy(&mover->gameObject());
        world.Step();
    }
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

// Two fighters the crowd brings up to the player, one on either side of it,
// stand closer to an obstacle it cannot climb than there is room for it
// between them and the obstacle, for seconds, while the player leans into
// the obstacle and shuffles along it.
struct Squeeze {
    const char* obstacle;
    Vector3 centre;
    Vector3 size;
    float yaw;  // degrees
};

class SqueezeTest : public MoverTest, public ::testing::WithParamInterface<Squeeze> {
protected:
    /// How far the capsule's axis stands from the obstacle's sides, units.
    static float Clearance(const Squeeze& squeeze, Quaternion turn, Vector3 feet) {
        Vector3 local = Quaternion::Inverse(turn) * (feet - squeeze.centre);
        float dx = std::max(std::fabs(local.x) - squeeze.size.x * 0.5f, 0.0f);
        float dz = std::max(std::fabs(local.z) - squeeze.size.z * 0.5f, 0.0f);
        return std::sqrt(dx * dx + dz * dz);
    }
};

TEST_P(SqueezeTest, PressedAgainstAnObstacleAboveTheStepItStaysOnTheFloorBesideIt) {
    const Squeeze& squeeze = GetParam();
    GameObject* obstacle = Box(squeeze.obstacle, squeeze.centre, squeeze.size);
    const Quaternion turn = Quaternion::Euler(0.0f, squeeze.yaw, 0.0f);
    obstacle->transform().SetRotation(turn);
    const Vector3 out = turn * Vector3::forward();  // the face the player stands at
    const Vector3 along = turn * Vector3::right();
    Vector3 face = squeeze.centre + out * (squeeze.size.z * 0.5f);
    face.y = 0.0f;

    CharacterController* mover = Player(face + out * 0.55f);
    Walk(mover, Vector3::zero(), 5);
    GameObject* bots[] = {Fighter("Bot", face + out * 2.0f + along * 0.5f),
                          Fighter("Bot", face + out * 2.0f - along * 0.5f)};
    for (int frame = 0; frame < 300; ++frame) {
        // They come on at the crowd's 3.5 u/s and stop 0.75 from the face.
        for (GameObject* bot : bots) {
            Vector3 at = bot->transform().position();
            float ahead = Vector3::Dot(at - face, out) - 0.75f;
            bot->transform().SetPosition(at - out * std::clamp(ahead, 0.0f, 3.5f * HeadlessWorld::kFrame));
        }
        const float shuffle = (frame / 20) % 2 == 0 ? 1.0f : -1.0f;
        Walk(mover, -out * 1.5f + along * shuffle, 1);
        Vector3 feet = Feet(mover);
        ASSERT_LT(feet.y, 0.05f) << "frame " << frame << ": lifted onto the " << squeeze.obstacle;
        ASSERT_GT(Clearance(squeeze, turn, feet), 0.5f - 0.03f)
            << "frame " << frame << ": pushed into the " << squeeze.obstacle;
    }
    EXPECT_TRUE(mover->isGrounded());
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, SqueezeTest,
    ::testing::Values(Squeeze{"low wall", {0.0f, 0.5f, 0.0f}, {6.0f, 1.0f, 0.6f}, 0.0f},
                      Squeeze{"turned block", {0.0f, 0.75f, 0.0f}, {2.0f, 1.5f, 2.0f}, 45.0f}),
    [](const ::testing::TestParamInfo<Squeeze>& param) {
        return std::string(param.index == 0 ? "LowWall" : "TurnedBlock");
    });

TEST_F(MoverTest, PlacedInsideABlockAboveTheStepItLeavesByASideUnlessBuriedDeeperThanItsWidth) {
    // Each block is 0.6 high, twice the step offset, and the way out over
    // its top is shorter than the one to its nearest side.
    struct Case {
        const char* where;
        Vector3 size;
        Vector3 feet;   // where the mover is put, the block centred under (0, 0, 0)
        Vector3 after;  // where it stands once out
    } cases[] = {
        {"0.2 off the middle of a block 1.2 deep",
         {4.0f, 0.6f, 1.2f},
         {0.0f, 0.0f, 0.2f},
         {0.0f, 0.0f, 1.1f}},
        {"in the middle of a block 4 deep", {4.0f, 0.6f, 4.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.6f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        GameObject* block = Box("Block", {0.0f, 0.3f, 0.0f}, c.size);
        CharacterController* mover = Player(c.feet);
        fall = -1.0f;
        Walk(mover, Vector3::zero(), 30);
        EXPECT_NEAR(Feet(mover).y, c.after.y, 0.03f);
        EXPECT_NEAR(Feet(mover).z, c.after.z, 0.06f);
        EXPECT_TRUE(mover->isGrounded());
        Object::Destroy(block);
        Object::Destroy(&mover->gameObject());
        world.Step();
    }
}

TEST_F(MoverTest, AFighterWalkingIntoItPushesItAsideAlongTheFloor) {
    CharacterController* mover = Player(Vector3::zero());
    Walk(mover, Vector3::zero(), 5);
    GameObject* bot = Fighter("Bot", {2.0f, 0.0f, 0.0f});
    for (int frame = 0; frame < 30; ++frame) {
        bot->transform().SetPosition(bot->transform().position() +
                                     Vector3{-2.0f * HeadlessWorld::kFrame, 0, 0});
        Walk(mover, Vector3::zero(), 1);
    }
    EXPECT_LT(Feet(mover).x, bot->transform().position().x - 0.9f) << "kept out of the bot";
    EXPECT_NEAR(Feet(mover).y, 0.0f, 0.03f);
    EXPECT_NEAR(Feet(mover).z, 0.0f, 0.01f);
}

}  // namespace
}  // namespace qm::testing
