/*
 * Runs CameraFollow frame by frame in a headless world and checks where the camera ends up. The
 * camera's offset from the player is fixed in the first frame that sees a player, so a test that
 * makes the player jump steps once beforehand. After that each frame takes the camera a share of
 * the way, half unless smoothFactor is changed, toward the player's position plus the offset. The
 * way is an arc about the world origin, so tests that expect a nearly straight path are set far
 * from it.
 */
#include "presentation/CameraFollow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Transform.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

// Moves its object in Update, as a fighter's movement does.
class Walker : public Component {
public:
    Vector3 step;

protected:
    void Update() override { transform().SetPosition(transform().position() + step); }
};

struct FollowWorld {
    testing::HeadlessWorld world;
    GameObject* player = world.Create("Player");
    GameObject* camera = world.Create("Camera");
    CameraFollow* follow = nullptr;

    FollowWorld(Vector3 playerAt, Vector3 cameraAt) {
        player->transform().SetPosition(playerAt);
        camera->transform().SetPosition(cameraAt);
        camera->transform().SetEulerAngles({60.0f, 0.0f, 0.0f});
        follow = camera->AddComponent<CameraFollow>();
        // Bound before the first step, so the offset comes from the two places given to the
        // constructor.
        follow->playerTransform = &player->transform();
    }
    Vector3 cameraAt() const { return camera->transform().position(); }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(CameraFollowTest, AStandingPlayerKeepsTheCameraAtItsStartOffset) {
    FollowWorld w({4.0f, 0.0f, 7.0f}, {4.0f, 9.0f, 1.0f});
    // Over 120 frames even a small error in each would add up to more than the tolerance.
    w.world.Step(120);
    ExpectNear(w.follow->offset(), {0.0f, 9.0f, -6.0f}, 1e-5f);
    ExpectNear(w.cameraAt(), {4.0f, 9.0f, 1.0f}, 1e-4f);
}

TEST(CameraFollowTest, AfterAJumpTheCameraClosesAboutHalfTheGapEachFrame) {
    FollowWorld w({60.0f, 0.0f, 60.0f}, {60.0f, 9.0f, 54.0f});
    // Fixes the offset at (0, 9, -6). Without this frame it would be taken after the jump, as
    // (-20, 9, -16), and the camera would have no way to go.
    w.world.Step();
    w.player->transform().SetPosition({80.0f, 0.0f, 70.0f});  // placed at a spawn point
    const Vector3 goal{80.0f, 9.0f, 64.0f};
    // The gap starts at about 22.4 units. Six halvings leave about 0.35, and the 30 frames after
    // the loop bring that below the tolerance.
    float gap = Vector3::Distance(w.cameraAt(), goal);
    for (int frame = 0; frame < 6; ++frame) {
        w.world.Step();
        const float next = Vector3::Distance(w.cameraAt(), goal);
        SCOPED_TRACE(frame);
        EXPECT_NEAR(next / gap, 0.5f, 0.02f) << "far from the origin the arc is nearly the straight way";
        gap = next;
    }
    w.world.Step(30);
    ExpectNear(w.cameraAt(), goal, 0.02f);
    // Never turned on the way.
    ExpectNear(w.camera->transform().eulerAngles(), {60.0f, 0.0f, 0.0f}, 1e-3f);
}

TEST(CameraFollowTest, TheShareOfTheWayDoesNotDependOnTheFrameLength) {
    std::vector<Vector3> after;
    for (float frame : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f}) {
        // A new world for each frame length, so that all three start from the same places. The
        // goal is z = 60 - 6 = 54, and half the way there from 44 is 49. A share scaled by the
        // frame time would differ between the lengths.
        FollowWorld w({50.0f, 0.0f, 50.0f}, {50.0f, 9.0f, 44.0f});
        w.world.engine.Step(frame);
        w.player->transform().SetPosition({50.0f, 0.0f, 60.0f});
        w.world.engine.Step(frame);
        after.push_back(w.cameraAt());
    }
    EXPECT_NEAR(after[0].z, 49.0f, 0.1f) << "half of the 10 units, bent a little by the arc";
    for (const Vector3& at : after) ExpectNear(at, after[0], 1e-5f);
}

// Near the origin the path is an arc about it, as a spherical blend is: the
// camera's distance from the origin changes by the share, not its chord.
TEST(CameraFollowTest, NearTheOriginTheCameraSwingsAlongAnArc) {
    FollowWorld w({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f});
    w.world.Step();
    w.player->transform().SetPosition({-10.0f, 0.0f, 10.0f});  // the camera's place becomes (0, 0, 10)
    w.world.Step();
    const Vector3 at = w.cameraAt();
    // Half of the quarter turn from (10, 0, 0) to (0, 0, 10) ends at about (7.07, 0, 7.07). A
    // straight blend would give (5, 0, 5), only 7.07 from the origin.
    EXPECT_NEAR(at.Magnitude(), 10.0f, 1e-3f) << "the length blends 10 → 10";
    EXPECT_NEAR(at.x, 10.0f * std::cos(0.25f * 3.14159265f), 1e-3f) << "half of the quarter turn";
    EXPECT_NEAR(at.z, 10.0f * std::sin(0.25f * 3.14159265f), 1e-3f);
}

TEST(CameraFollowTest, FollowsAMoveMadeInTheSameFrame) {
    FollowWorld w({100.0f, 0.0f, 0.0f}, {100.0f, 8.0f, -6.0f});
    // The camera goes the whole way in each frame, so any distance left is lag. Had it read the
    // player's place before Walker moved it, it would be 0.5 behind, far over the tolerance.
    w.follow->smoothFactor = 1.0f;
    auto* walker = w.player->AddComponent<Walker>();
    walker->step = {0.5f, 0.0f, 0.0f};
    w.world.Step(4);
    ExpectNear(w.cameraAt(), w.player->transform().position() + Vector3{0.0f, 8.0f, -6.0f}, 1e-3f);
}

TEST(CameraFollowTest, WithoutAPlayerTheCameraStaysAndSaysWhy) {
    testing::HeadlessWorld world;
    GameObject* camera = world.Create("Camera");
    camera->transform().SetPosition({1.0f, 2.0f, 3.0f});
    camera->AddComponent<CameraFollow>();
    world.Step(5);
    // A tolerance of zero demands the exact starting position.
    ExpectNear(camera->transform().position(), {1.0f, 2.0f, 3.0f}, 0.0f);
    EXPECT_TRUE(Log::Contains("playerTransform is not set"));
}

TEST(CameraFollowTest, OnceThePlayerIsGoneTheCameraStays) {
    FollowWorld w({70.0f, 0.0f, 0.0f}, {70.0f, 9.0f, -6.0f});
    w.world.Step();
    // The camera was bound to the transform of this player and has to notice that it is gone.
    // w.player must not be used from here on.
    Object::DestroyImmediate(w.player);
    w.world.Step(10);
    ExpectNear(w.cameraAt(), {70.0f, 9.0f, -6.0f}, 1e-4f);
}

TEST(CameraFollowTest, APlayerBoundAfterTheStartFixesTheOffsetWhenFirstSeen) {
    testing::HeadlessWorld world;
    GameObject* player = world.Create("Player");
    player->transform().SetPosition({30.0f, 0.0f, 30.0f});
    GameObject* camera = world.Create("Camera");
    camera->transform().SetPosition({30.0f, 9.0f, 24.0f});
    auto* follow = camera->AddComponent<CameraFollow>();
    world.Step();
    // The offset is now taken as (30, 9, 24) - (30, 0, 30) = (0, 9, -6), which leaves the camera
    // where it is. Had the frame without a player already fixed another one, the camera would
    // move.
    follow->playerTransform = &player->transform();
    world.Step(3);
    ExpectNear(camera->transform().position(), {30.0f, 9.0f, 24.0f}, 1e-4f);
}

}  // namespace
}  // namespace qm
