// Where the sun's shadow map lies: over what the camera sees, and on a grid
// of texels that stays put in the world as the camera moves.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ShadowMap.h"
#include "platform/ui/Screen.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

constexpr int kResolution = 2048;
const Vector3 kSun = Vector3{-0.33f, -0.82f, 0.47f}.Normalized();

class ShadowFitTest : public ::testing::Test {
protected:
    ShadowFitTest() {
        Screen::SetSize(1280, 720);
        GameObject* eye = world.Create("Camera");
        camera = eye->AddComponent<Camera>();
        camera->SetFieldOfView(50.0f);
        camera->SetClipPlanes(0.3f, 120.0f);
        Place({0.0f, 10.5f, -5.5f}, 60.0f);
    }
    void Place(Vector3 position, float pitch) {
        camera->transform().SetPosition(position);
        camera->transform().SetEulerAngles({pitch, 0.0f, 0.0f});
    }
    // Where the ray through a screen corner meets the ground.
    Vector3 GroundUnder(float sx, float sy) const {
        const Ray ray = camera->ScreenPointToRay({sx, sy});
        return ray.GetPoint(-ray.origin.y / ray.direction.y);
    }

    testing::HeadlessWorld world;
    Camera* camera = nullptr;
};

TEST_F(ShadowFitTest, CoversTheGroundTheCameraSees) {
    const std::optional<SunView> sun = FitSunView(*camera, kSun, kResolution);
    ASSERT_TRUE(sun);
    for (const auto& [sx, sy] : {std::pair{0.0f, 0.0f}, std::pair{1280.0f, 0.0f}, std::pair{0.0f, 720.0f},
                                 std::pair{1280.0f, 720.0f}, std::pair{640.0f, 360.0f}}) {
        const Vector3 p = sun->worldToMap.MultiplyPoint(GroundUnder(sx, sy));
        EXPECT_GE(p.x, 0.0f) << sx << ", " << sy;
        EXPECT_LE(p.x, 1.0f) << sx << ", " << sy;
        EXPECT_GE(p.y, 0.0f) << sx << ", " << sy;
        EXPECT_LE(p.y, 1.0f) << sx << ", " << sy;
        EXPECT_GT(p.z, 0.0f) << "the ground lies inside the map's depth";
        EXPECT_LT(p.z, 1.0f);
    }
    // The battle camera's view of the ground at a centimetre or two a texel.
    EXPECT_GT(sun->texelSize, 0.005f);
    EXPECT_LT(sun->texelSize, 0.03f);
}

// A camera that moves by any amount keeps the map's size and moves it by whole
// texels: a point of the world falls on the same place within its texel, so
// shadow edges do not crawl as the camera follows a fighter.
TEST_F(ShadowFitTest, TheTexelsStayPutAsTheCameraMoves) {
    const Vector3 mark{3.3f, 0.0f, 7.7f};
    const std::optional<SunView> before = FitSunView(*camera, kSun, kResolution);
    ASSERT_TRUE(before);
    const Vector3 a = before->worldToMap.MultiplyPoint(mark) * static_cast<float>(kResolution);
    for (const Vector3 step :
         {Vector3{0.37f, 0.0f, 0.0f}, Vector3{-1.13f, 0.0f, 2.71f}, Vector3{5.0f, 0.0f, -3.3f}}) {
        SCOPED_TRACE(step.x);
        Place(Vector3{0.0f, 10.5f, -5.5f} + step, 60.0f);
        const std::optional<SunView> after = FitSunView(*camera, kSun, kResolution);
        ASSERT_TRUE(after);
        EXPECT_FLOAT_EQ(after->texelSize, before->texelSize);
        const Vector3 b = after->worldToMap.MultiplyPoint(mark) * static_cast<float>(kResolution);
        for (const float d : {b.x - a.x, b.y - a.y}) EXPECT_NEAR(d, std::round(d), 0.02f);
    }
}

TEST_F(ShadowFitTest, NothingForACameraThatSeesNoGround) {
    Place({0.0f, 10.0f, 0.0f}, -60.0f);  // looking up at the sky
    EXPECT_FALSE(FitSunView(*camera, kSun, kResolution));
    EXPECT_FALSE(FitSunView(*camera, Vector3::zero(), kResolution)) << "no light to cast along";
}

}  // namespace
}  // namespace qm
