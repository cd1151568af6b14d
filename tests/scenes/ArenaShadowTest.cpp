// The sun's shadows on the arena, drawn by the real renderer: each figure
// darkens the floor on the side away from the sun and leaves the sunny side
// as it was, with the shadow map and with blob shadows alike.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/level/LevelLoader.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/GlWorld.h"
#include "platform/render/Light.h"
#include "scenes/DuelScene.h"
#include "scenes/FighterTemplates.h"
#include "scenes/GameSystems.h"
#include "scenes/LevelDrawing.h"

namespace qm {
namespace {

float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

struct ShadowCase {
    const char* name;
    ShadowMode mode;
    float reach;  ///< units from the feet, away from the sun, that must lie in shadow
};

// The arena, its sun, and a camera straight above the middle.
class ArenaShadows : public testing::GlWorld {
protected:
    static constexpr int kW = 640;
    static constexpr int kH = 360;
    ArenaShadows() : GlWorld(kW, kH) {}

    void SetUp() override {
        GlWorld::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        AddSimulationSystems(*engine);
        std::optional<LoadedLevel> level = LevelLoader::Load(*scene, "Levels/Arena");
        ASSERT_TRUE(level);
        DrawLevel(*level->root);
        BuildArenaLight(*scene);
        // Straight down from above: no figure hides its own shadow.
        GameObject* eye = Create("Camera");
        eye->transform().SetPosition({0.0f, 14.0f, 0.0f});
        eye->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        camera = eye->AddComponent<Camera>();
        camera->SetFieldOfView(50.0f);
    }
    void TearDown() override {
        RenderSettings::SetShadowMode(ShadowMode::Auto);
        GlWorld::TearDown();
    }

    // Mean light of the 5 × 5 pixels around the floor point `at`.
    float FloorLight(const Bitmap& frame, Vector3 at) const {
        const Vector3 s = camera->WorldToScreenPoint(at);
        float sum = 0.0f;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                sum += Luminance(
                    frame.GetPixel(static_cast<int>(s.x) + dx, kH - 1 - static_cast<int>(s.y) + dy));
        return sum / 25.0f;
    }

    GameObject* Figure(Vector3 place, Vector3 facing) {
        GameObject* figure = FighterTemplates::CreateDoll(*scene);
        figure->transform().SetPosition(place);
        figure->transform().SetRotation(Quaternion::LookRotation(facing));
        figure->AddComponent<BlobShadow>(0.7f);  // as every fighter has
        return figure;
    }

    Camera* camera = nullptr;
};

class ArenaShadowTest : public ArenaShadows, public ::testing::WithParamInterface<ShadowCase> {
protected:
    void SetUp() override {
        ArenaShadows::SetUp();
        RenderSettings::SetShadowMode(GetParam().mode);
    }
};

TEST_P(ArenaShadowTest, EachFigureDarkensTheFloorAwayFromTheSunOnly) {
    const Vector3 light = Light::main()->transform().forward();
    const Vector3 away = Vector3{light.x, 0.0f, light.z}.Normalized();
    const std::vector<Vector3> places = {{-4.0f, 0.0f, -2.0f}, {0.5f, 0.0f, 3.5f}, {4.5f, 0.0f, -1.0f}};
    engine->Step(1.0f / 60.0f);
    const Bitmap bare = renderer->ReadPixels();
    // Facing the sun, their shoulders across their shadows and their backs
    // (not their guard) toward them.
    for (const Vector3& place : places) Figure(place, away * -1.0f);
    engine->Step(1.0f / 60.0f);
    const Bitmap shaded = renderer->ReadPixels();
    for (const Vector3& place : places) {
        SCOPED_TRACE(place.x);
        const Vector3 shadow = place + away * GetParam().reach;
        const Vector3 sunny = place - away * 1.1f;
        EXPECT_LT(FloorLight(shaded, shadow), 0.8f * FloorLight(bare, shadow))
            << "no shadow away from the sun";
        EXPECT_NEAR(FloorLight(shaded, sunny), FloorLight(bare, sunny), 0.02f) << "a shadow toward the sun";
    }
    if (GetParam().mode == ShadowMode::Map) {
        EXPECT_GT(renderer->lastFrameStats().shadowCasters, 0);
        EXPECT_EQ(renderer->lastFrameStats().shadows, 0) << "no blobs under the map";
    } else {
        EXPECT_EQ(renderer->lastFrameStats().shadows, static_cast<int>(places.size()));
    }
}

// The map's shadow is the body's: it reaches as far as the sun throws the
// chest (1.3 units up); a blob lies round the feet.
INSTANTIATE_TEST_SUITE_P(Modes, ArenaShadowTest,
                         ::testing::Values(ShadowCase{"Map", ShadowMode::Map, 0.9f},
                                           ShadowCase{"Blobs", ShadowMode::Blobs, 0.4f}),
                         [](const auto& param) { return std::string(param.param.name); });

// By default a few figures cast into the map, and a crowd (ninety bare
// figures, some 50,000 triangles), whose second drawing for the sun would
// cost more than the frame can spare, stands on blobs instead; the map comes
// back when the crowd thins, at the next weighing.
TEST_F(ArenaShadows, TheDefaultKeepsTheMapForAFewAndBlobsForACrowd) {
    ASSERT_EQ(RenderSettings::shadowMode(), ShadowMode::Auto);
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 3; ++i)
        crowd.push_back(Figure({-3.0f + 3.0f * static_cast<float>(i), 0.0f, 1.0f}, Vector3::back()));
    engine->Step(1.0f / 60.0f);
    EXPECT_GT(renderer->lastFrameStats().shadowCasters, 0);
    EXPECT_EQ(renderer->lastFrameStats().shadows, 0);
    for (int i = 0; i < 90; ++i) {
        crowd.push_back(Figure(
            {-10.5f + 1.5f * static_cast<float>(i % 15), 0.0f, -4.8f + 1.6f * static_cast<float>(i / 15)},
            Vector3::back()));
    }
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(renderer->lastFrameStats().shadowCasters, 0);
    EXPECT_EQ(renderer->lastFrameStats().shadows, static_cast<int>(crowd.size()));
    while (crowd.size() > 3) {
        Object::DestroyImmediate(crowd.back());
        crowd.pop_back();
    }
    for (int frame = 1; frame < RenderSystem::kAutoShadowRecheckFrames; ++frame) {
        engine->Step(1.0f / 60.0f);
        EXPECT_EQ(renderer->lastFrameStats().shadowCasters, 0) << "weighed again only now and then";
    }
    engine->Step(1.0f / 60.0f);
    EXPECT_GT(renderer->lastFrameStats().shadowCasters, 0) << "the map again once the crowd has gone";
}

}  // namespace
}  // namespace qm
