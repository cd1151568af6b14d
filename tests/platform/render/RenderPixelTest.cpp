// Draws small known scenes with the real renderer and checks the picture.

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "GlWorld.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelAsset.h"
#include "platform/render/ModelRenderer.h"
#include "platform/ui/Screen.h"

namespace qm {
namespace {

using testing::ColorNear;

const Color kSky = Color::FromBytes(40, 60, 200);
const Color kFloor = Color::FromBytes(100, 160, 60);

class RenderPixelTest : public testing::GlWorld {
protected:
    void SetUp() override {
        GlWorld::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // White ambient and no sun: every lit surface shows exactly its colour,
        // so pixels can be compared with the material colours themselves.
        RenderSettings::SetAmbientLight(Color::white());
        GameObject* cam = Create("Camera");
        cam->transform().SetPosition({0.0f, 6.0f, -6.0f});
        cam->transform().SetEulerAngles({45.0f, 0.0f, 0.0f});  // looks at the origin
        camera = cam->AddComponent<Camera>();
        camera->SetBackgroundColor(kSky);
        floor = Create("Floor");
        floor->AddComponent<MeshRenderer>(PrimitiveType::Plane, kFloor);
    }
    void TearDown() override {
        RenderSettings::SetAmbientLight(Color::FromBytes(96, 104, 122));
        GlWorld::TearDown();
    }

    // The shading hemisphere term dims downward faces by up to 20 %; upward
    // faces (the floor, box tops) are shown at their full colour.
    Color At(const Bitmap& image, Vector3 world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return image.GetPixel(static_cast<int>(s.x), image.height - 1 - static_cast<int>(s.y));
    }

    Camera* camera = nullptr;
    GameObject* floor = nullptr;
};

TEST_F(RenderPixelTest, FloorInTheCentreAndClearColourWhereNothingIs) {
    const Bitmap image = Frame();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    EXPECT_TRUE(ColorNear(image.GetPixel(kWidth / 2, kHeight / 2), kFloor));
    EXPECT_TRUE(ColorNear(image.GetPixel(kWidth / 2, 2), kSky)) << "top row looks over the floor's far edge";
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1);
}

TEST_F(RenderPixelTest, RedBoxShowsWhereTheCameraProjectsIt) {
    GameObject* box = Create("Box");
    box->transform().SetPosition({2.0f, 0.5f, 1.0f});
    box->AddComponent<MeshRenderer>(PrimitiveType::Box, Color::red());
    const Bitmap image = Frame();
    // The centre of the box's top face faces straight up: full red.
    EXPECT_TRUE(ColorNear(At(image, {2.0f, 1.0f, 1.0f}), Color::red()));
    // The mirror position on the left is floor.
    EXPECT_TRUE(ColorNear(At(image, {-2.0f, 0.0f, 1.0f}), kFloor));
    // Left of the screen centre in the picture means -x in the world (left-handed, +x right).
    EXPECT_GT(camera->WorldToScreenPoint({2.0f, 1.0f, 1.0f}).x, kWidth / 2.0f);
}

struct HideCase {
    const char* name;
    void (*hide)(GameObject& body);
};

class HiddenObjectTest : public RenderPixelTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(HiddenObjectTest, IsNotDrawn) {
    GameObject* body = Create("Body");
    body->transform().SetPosition({0.0f, 0.5f, 0.0f});
    GameObject* part = body->CreateChild("Part");
    part->AddComponent<MeshRenderer>(PrimitiveType::Box, Color::blue());
    const Vector3 top{0.0f, 1.0f, 0.0f};
    EXPECT_TRUE(ColorNear(At(Frame(), top), Color::blue())) << "drawn while shown";
    GetParam().hide(*body);
    EXPECT_TRUE(ColorNear(At(Frame(), top), kFloor)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HiddenObjectTest,
    ::testing::Values(
        HideCase{"parent hidden", [](GameObject& b) { b.SetActive(false); }},
        HideCase{"part hidden",
                 [](GameObject& b) { b.transform().GetChild(0)->gameObject().SetActive(false); }},
        HideCase{"renderer disabled",
                 [](GameObject& b) { b.GetComponentInChildren<MeshRenderer>()->SetEnabled(false); }},
        HideCase{"destroyed", [](GameObject& b) { Object::DestroyImmediate(&b); }}),
    [](const auto& param) {
        std::string n = param.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST_F(RenderPixelTest, SunLightsFacesTurnedToItAndLeavesOthersInAmbient) {
    RenderSettings::SetAmbientLight(Color::FromBytes(64, 64, 64));
    GameObject* sun = Create("Sun");
    sun->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});  // shining straight down
    sun->AddComponent<Light>()->SetColor(Color::white());
    const Color lit = Frame().GetPixel(kWidth / 2, kHeight / 2);
    sun->GetComponent<Light>()->SetIntensity(0.0f);
    const Color dark = Frame().GetPixel(kWidth / 2, kHeight / 2);
    // Straight down onto an upward floor: ambient (64) plus the full sun saturates to the colour × (0.25 +
    // 1).
    EXPECT_TRUE(ColorNear(lit,
                          {std::min(1.0f, kFloor.r * 1.25f), std::min(1.0f, kFloor.g * 1.25f),
                           std::min(1.0f, kFloor.b * 1.25f)},
                          3));
    EXPECT_TRUE(ColorNear(dark, {kFloor.r * 0.25f, kFloor.g * 0.25f, kFloor.b * 0.25f}, 3));
}

TEST_F(RenderPixelTest, BlobShadowDarkensTheFloorUnderABodyOnly) {
    GameObject* body = Create("Body");
    body->transform().SetPosition({0.0f, 0.0f, 0.0f});
    body->AddComponent<BlobShadow>(1.0f, 0.5f);
    const Bitmap image = Frame();
    const Color under = At(image, {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(ColorNear(under, {kFloor.r * 0.5f, kFloor.g * 0.5f, kFloor.b * 0.5f}, 3));
    EXPECT_TRUE(ColorNear(At(image, {2.5f, 0.0f, 0.0f}), kFloor))
        << "beyond the radius the floor is untouched";
    EXPECT_EQ(renderer->lastFrameStats().shadows, 1);
}

TEST_F(RenderPixelTest, OneDrawCallPerShapeWhateverTheNumberOfParts) {
    for (int i = 0; i < 100; ++i) {
        GameObject* box = Create("Box");
        box->transform().SetPosition(
            {static_cast<float>(i % 10) * 0.4f - 2.0f, 0.1f, static_cast<float>(i / 10) * 0.4f - 2.0f});
        box->transform().SetLocalScale({0.2f, 0.2f, 0.2f});
        box->AddComponent<MeshRenderer>(PrimitiveType::Box, Color::red());
        if (i % 2) box->AddComponent<MeshRenderer>(PrimitiveType::Sphere, Color::blue());
    }
    Frame();
    const RenderStats& stats = renderer->lastFrameStats();
    EXPECT_EQ(stats.drawCalls, 3) << "plane, boxes, spheres";
    EXPECT_EQ(stats.meshInstances, 151);
}

TEST_F(RenderPixelTest, CamerasDrawInDepthOrderAndOnlyWhileEnabled) {
    GameObject* overlay = Create("Overlay camera");
    overlay->transform().SetPosition({0.0f, 6.0f, -6.0f});
    auto* second = overlay->AddComponent<Camera>();
    second->SetBackgroundColor(Color::green());
    second->SetDepth(1.0f);  // after the main camera: its clear wins
    EXPECT_TRUE(ColorNear(Frame().GetPixel(5, 5), Color::green()));
    second->SetEnabled(false);
    EXPECT_TRUE(ColorNear(Frame().GetPixel(5, 5), kSky));
    camera->SetEnabled(false);
    EXPECT_TRUE(ColorNear(Frame().GetPixel(5, 5), Color::black())) << "no camera: black";
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 0);
}

TEST_F(RenderPixelTest, ParticlesAreBlendedBillboardsInOneCall) {
    ParticleSystem::Settings settings;
    settings.playOnAwake = false;
    settings.startSpeed = 0.0f;
    settings.startSize = 1.0f;
    settings.startColor = Color::red();
    settings.shape = ParticleSystem::Shape::Point;
    GameObject* emitter = Create("Sparks");
    emitter->transform().SetPosition({0.0f, 1.0f, 0.0f});
    auto* sparks = emitter->AddComponent<ParticleSystem>(settings);
    settings.startColor = Color(0.0f, 0.0f, 1.0f, 0.5f);
    GameObject* glow = Create("Glow");
    glow->transform().SetPosition({2.0f, 0.5f, 0.0f});
    auto* halfBlue = glow->AddComponent<ParticleSystem>(settings);
    sparks->Emit(1);
    halfBlue->Emit(1);
    const Bitmap image = Frame();
    EXPECT_TRUE(ColorNear(At(image, {0.0f, 1.0f, 0.0f}), Color::red()));
    // Half blue over the floor at the centre of the second particle.
    const Color mixed{kFloor.r * 0.5f, kFloor.g * 0.5f, 0.5f + kFloor.b * 0.5f};
    EXPECT_TRUE(ColorNear(At(image, {2.0f, 0.5f, 0.0f}), mixed, 3));
    EXPECT_EQ(renderer->lastFrameStats().particles, 2);
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 2) << "floor and one particle call";
    emitter->SetActive(false);
    glow->SetActive(false);
    Frame();
    EXPECT_EQ(renderer->lastFrameStats().particles, 0);
}

TEST_F(RenderPixelTest, EachParticleBlendsAsItsSystemSays) {
    // Pure red at full opacity over the green floor: covering shows red,
    // adding light lifts the floor's own colour by red.
    const struct {
        ParticleSystem::Blend blend;
        Color expected;
    } cases[] = {
        {ParticleSystem::Blend::Alpha, Color::red()},
        {ParticleSystem::Blend::Additive, {1.0f, kFloor.g, kFloor.b, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.blend));
        ParticleSystem::Settings settings;
        settings.playOnAwake = false;
        settings.startSpeed = 0.0f;
        settings.startColor = Color::red();
        settings.shape = ParticleSystem::Shape::Point;
        settings.blend = c.blend;
        GameObject* emitter = Create("Glow");
        emitter->transform().SetPosition({0.0f, 0.5f, 0.0f});
        emitter->AddComponent<ParticleSystem>(settings)->Emit(1);
        EXPECT_TRUE(ColorNear(At(Frame(), {0.0f, 0.5f, 0.0f}), c.expected, 3));
        Object::DestroyImmediate(emitter);
    }
}

TEST_F(RenderPixelTest, AVelocityAlignedParticleIsDrawnAlongItsFlight) {
    ParticleSystem::Settings settings;
    settings.playOnAwake = false;
    settings.startSpeed = 10.0f;
    settings.startSize = 0.3f;
    settings.startColor = Color::red();
    settings.shape = ParticleSystem::Shape::Cone;
    settings.shapeRadius = 0.0f;
    settings.shapeAngle = 0.0f;  // straight along the emitter's +z: the world's +x here
    settings.alignment = ParticleSystem::Alignment::Velocity;
    settings.stretch = 0.2f;  // two units long at 10 units per second
    GameObject* emitter = Create("Streak");
    emitter->transform().SetPosition({0.0f, 0.2f, 0.0f});
    emitter->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    auto* streak = emitter->AddComponent<ParticleSystem>(settings);
    streak->Emit(1);
    const Bitmap image = Frame();
    const Vector3 head = streak->WorldPosition(streak->particles()[0]);
    // The streak runs back from the particle along its flight, and is no wider than the particle.
    EXPECT_TRUE(ColorNear(At(image, head - Vector3{1.0f, 0.0f, 0.0f}), Color::red(), 40));
    EXPECT_TRUE(ColorNear(At(image, head + Vector3{0.0f, 0.0f, 0.6f}), kFloor));
    EXPECT_TRUE(ColorNear(At(image, head + Vector3{0.6f, 0.0f, 0.0f}), kFloor));
}

TEST_F(RenderPixelTest, ScreenshotFileHoldsTheFrame) {
    const Bitmap frame = Frame();
    const std::string path =
        (std::filesystem::temp_directory_path() / "qm_render_screenshot_test.png").string();
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    const auto read = ReadPng(path);
    std::remove(path.c_str());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, frame.width);
    EXPECT_EQ(read->height, frame.height);
    EXPECT_EQ(read->rgba, frame.rgba);
    EXPECT_FALSE(renderer->SaveScreenshot("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(Log::Contains("/nonexistent-folder/shot.png"));
}

// A picture covers the surface (and varies across it, stone by stone); one
// that cannot be read leaves the surface its flat colour, said once.
TEST_F(RenderPixelTest, APictureCoversTheSurfaceAndAMissingOneLeavesItsColour) {
    auto* surface = floor->GetComponent<MeshRenderer>();
    surface->SetTexture("Textures/ArenaFloor", {2.0f, 2.0f});
    Bitmap image = Frame();
    float lo = 1.0f, hi = 0.0f;
    for (int x = kWidth / 2 - 40; x < kWidth / 2 + 40; ++x) {
        const Color c = image.GetPixel(x, kHeight / 2);
        lo = std::min(lo, c.g);
        hi = std::max(hi, c.g);
    }
    EXPECT_GT(hi - lo, 0.15f) << "flags and the dark joints between them";
    EXPECT_FALSE(ColorNear(image.GetPixel(kWidth / 2, kHeight / 2), kFloor, 6));
    surface->SetTexture("Textures/NoSuchPicture");
    Frame();
    image = Frame();
    EXPECT_TRUE(ColorNear(image.GetPixel(kWidth / 2, kHeight / 2), kFloor));
    EXPECT_EQ(Log::Count("Textures/NoSuchPicture"), 1);
}

// A still model stands where its object is, turns and scales with it, and
// goes with its renderer; every copy is one batch with the others.
TEST_F(RenderPixelTest, AStillModelIsDrawnWhereItsObjectStands) {
    const auto crate = ModelAsset::Load("Models/Props/Crate");
    ASSERT_NE(crate, nullptr);
    GameObject* a = Create("Crate");
    a->transform().SetPosition({-1.5f, 0.0f, 0.0f});
    auto* first = a->AddComponent<ModelRenderer>(crate);
    GameObject* b = Create("Crate");
    b->transform().SetPosition({1.5f, 0.0f, 1.0f});
    b->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    b->AddComponent<ModelRenderer>(crate);
    Bitmap image = Frame();
    EXPECT_FALSE(ColorNear(At(image, {-1.5f, 0.9f, 0.0f}), kFloor, 10)) << "the first crate's lid";
    EXPECT_FALSE(ColorNear(At(image, {1.5f, 1.35f, 1.0f}), kFloor, 10)) << "the larger one's lid";
    EXPECT_TRUE(ColorNear(At(image, {0.0f, 0.0f, 0.0f}), kFloor)) << "the floor between them";
    EXPECT_EQ(renderer->lastFrameStats().skinnedInstances % 2, 0) << "every primitive drawn for both";
    first->SetEnabled(false);
    image = Frame();
    EXPECT_TRUE(ColorNear(At(image, {-1.5f, 0.9f, 0.0f}), kFloor, 3)) << "gone with its renderer";
}

// The sky fills what the world leaves uncovered: its zenith overhead, its
// horizon colour just above the horizon, its haze just below, and the floor
// where the floor is.
TEST_F(RenderPixelTest, TheSkyFillsWhatTheWorldLeavesWithItsGradient) {
    camera->transform().SetEulerAngles({0.0f, 0.0f, 0.0f});  // level, the horizon across the middle
    camera->SetClearFlags(Camera::ClearFlags::Sky);
    camera->SetSkyColors({Color::blue(), Color::red(), Color::green()});
    const Bitmap image = Frame();
    const Color top = image.GetPixel(kWidth / 2, 0);
    const Color above = image.GetPixel(kWidth / 2, kHeight / 2 - 3);
    const Color below = image.GetPixel(kWidth / 2, kHeight / 2 + 12);
    EXPECT_GT(top.b, top.r + 0.2f) << "overhead: the zenith";
    EXPECT_GT(above.r, above.b + 0.5f) << "at the horizon: its colour";
    EXPECT_GT(below.g, below.r) << "past the floor's edge: the haze below the horizon";
    EXPECT_TRUE(ColorNear(image.GetPixel(kWidth / 2, kHeight - 2), kFloor))
        << "the sky stays behind the world";
}

TEST_F(RenderPixelTest, ResizedScreenResizesThePicture) {
    Screen::SetSize(200, 100);
    const Bitmap image = Frame();
    EXPECT_EQ(image.width, 200);
    EXPECT_EQ(image.height, 100);
    EXPECT_TRUE(ColorNear(image.GetPixel(100, 50), kFloor));
    Screen::SetSize(kWidth, kHeight);
}

}  // namespace
}  // namespace qm
