// What the renderer gathers from the scene each frame, without drawing it.

#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleLayer.h"
#include "platform/render/SceneBatches.h"
#include "platform/ui/Screen.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

// Builds small scenes in a headless world and checks the plain data that the collectors return, so
// no graphics device is involved. Each test places objects, calls Collect or CollectParticles, and
// compares counts, matrices or positions. The fixture's camera stands at z = -10 with no rotation
// and looks along +z, which decides what counts as visible and which particle is farther. World is
// a member, so it exists before the constructor body creates the camera in it. Two tests use the
// camera alone, for its screen projection and for the choice of main camera.
class SceneBatchesTest : public ::testing::Test {
protected:
    SceneBatchesTest() {
        Screen::SetSize(1280, 720);
        GameObject* cam = world.Create("Camera");
        cam->transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = cam->AddComponent<Camera>();
    }
    // Gathers afresh into an empty SceneBatches, so a test may call it again after changing the
    // scene and see only the new state. The matrix product applies the view first and the
    // projection second. The default light points straight down, which gives shadows no sideways
    // shift.
    SceneBatches Collect(Vector3 light = {0.0f, -1.0f, 0.0f}) {
        SceneBatches batches;
        CollectSceneBatches(camera->projectionMatrix() * camera->worldToCameraMatrix(), light, batches);
        return batches;
    }
    // Returns the renderer rather than the object, so that a test can switch off either the
    // component or, through gameObject(), the whole object.
    MeshRenderer* Part(Vector3 position, PrimitiveType type = PrimitiveType::Box) {
        GameObject* object = world.Create("Part");
        object->transform().SetPosition(position);
        return object->AddComponent<MeshRenderer>(type, Color::red());
    }

    testing::HeadlessWorld world;
    Camera* camera = nullptr;
};

TEST_F(SceneBatchesTest, GroupsVisiblePartsByShapeAndLeavesOutHiddenDisabledAndUnseenOnes) {
    Part({0, 0, 0});
    Part({1, 0, 0});
    Part({0, 1, 0}, PrimitiveType::Sphere);
    Part({0, 0, -20});   // behind the camera
    Part({500, 0, 0});   // far off to the side
    Part({0, 0, 5000});  // past the far plane
    // These two cover separate switches: the component is disabled here, while on the next line
    // the renderer stays enabled and its object is inactive.
    Part({0, 0, 1})->SetEnabled(false);
    Part({0, 0, 2})->gameObject().SetActive(false);
    GameObject* model = world.Create("Model");
    // The model is inactive before its cone is made, so the cone is hidden only through its
    // parent; a check of the child's own flag alone would let it in.
    model->SetActive(false);
    CreatePrimitive(*model, PrimitiveType::Cone, Color::blue(), Vector3::zero(), Vector3::one());
    // A template is a pattern for cloning and must not be drawn itself; its renderer would upset
    // the totals below if it were gathered.
    GameObject* prefab = world.scene->CreateTemplate("Template");
    prefab->AddComponent<MeshRenderer>();

    const SceneBatches batches = Collect();
    EXPECT_EQ(batches.meshes[static_cast<int>(PrimitiveType::Box)].size(), 2u);
    EXPECT_EQ(batches.meshes[static_cast<int>(PrimitiveType::Sphere)].size(), 1u);
    EXPECT_EQ(batches.meshes[static_cast<int>(PrimitiveType::Cone)].size(), 0u);
    EXPECT_EQ(batches.meshCount(), 3u);
    // Culled counts only the three enabled parts that lie outside the view. The disabled, inactive
    // and template ones never reach the visibility check, so they appear neither here nor in
    // meshCount, which is 2 boxes + 1 sphere = 3.
    EXPECT_EQ(batches.culled, 3);
}

TEST_F(SceneBatchesTest, PartsOfAModelCarryTheirWholeHierarchysPose) {
    GameObject* root = world.Create("Fighter");
    root->transform().SetPosition({1.0f, 0.0f, 2.0f});
    root->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    // The uneven scale together with the turn makes the order of scale, rotation and translation
    // matter, so a wrong order shows up in the points compared below.
    root->transform().SetLocalScale({2.0f, 1.0f, 1.0f});
    GameObject* arm = CreatePrimitive(*root, PrimitiveType::Cylinder, Color::green(), {0.5f, 1.0f, 0.0f},
                                      {0.2f, 0.5f, 0.2f});
    // The hand hangs from the arm, so the arm's scale shrinks its offset: its height is 1 + 0.5 *
    // -1 = 0.5.
    GameObject* hand =
        CreatePrimitive(*arm, PrimitiveType::Sphere, Color::green(), {0.0f, -1.0f, 0.0f}, Vector3::one());
    const Matrix4 m = WorldMatrix(hand->transform());
    // The zero point checks the translation alone; the other two add the x and z axes, which the
    // root's turn and uneven scale affect.
    for (Vector3 p : {Vector3::zero(), Vector3{0.5f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 0.5f}}) {
        const Vector3 expected = hand->transform().TransformPoint(p);
        const Vector3 actual = m.MultiplyPoint3x4(p);
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
    const SceneBatches batches = Collect();
    const auto& spheres = batches.meshes[static_cast<int>(PrimitiveType::Sphere)];
    ASSERT_EQ(spheres.size(), 1u);
    // This compares exactly, unlike the tolerance above, so the collector has to carry the very
    // matrix that WorldMatrix computes.
    EXPECT_EQ(spheres[0].model, m.m);
    // Index 1 is the green channel, full for Color::green(); index 3 carries the lit flag and not
    // an alpha.
    EXPECT_EQ(spheres[0].color[1], 1.0f);
    EXPECT_EQ(spheres[0].color[3], 1.0f) << "lit unless asked otherwise";
}

TEST_F(SceneBatchesTest, BlobShadowsFallAlongTheLightAndFadeWithHeight) {
    GameObject* low = world.Create("Standing");
    low->transform().SetPosition({0.0f, 0.0f, 0.0f});
    low->AddComponent<BlobShadow>(0.5f, 0.6f);
    GameObject* high = world.Create("Jumping");
    high->transform().SetPosition({2.0f, 1.0f, 0.0f});
    high->AddComponent<BlobShadow>(0.5f, 0.6f);
    GameObject* flying = world.Create("Too high");
    flying->transform().SetPosition({-2.0f, 10.0f, 0.0f});
    flying->AddComponent<BlobShadow>(0.5f, 0.6f);

    // Light travelling down and toward +x at 45°: a body 1 unit up casts 1 unit over.
    const SceneBatches batches = Collect(Vector3{1.0f, -1.0f, 0.0f}.Normalized());
    // Three bodies cast, but the one at height 10 has faded out entirely and gets no entry. The
    // rest keep their order of creation, which the indices below rely on.
    ASSERT_EQ(batches.shadows.size(), 2u);
    EXPECT_FLOAT_EQ(batches.shadows[0].centre[0], 0.0f);
    EXPECT_FLOAT_EQ(batches.shadows[0].opacity, 0.6f);
    // The body stands at x = 2 and height 1, and the light moves one unit over for each unit down,
    // so the centre lands at 2 + 1 = 3 on the floor at y = 0.
    EXPECT_NEAR(batches.shadows[1].centre[0], 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(batches.shadows[1].centre[1], 0.0f);
    // Height 1 lies between full strength on the ground and nothing at height 10, so the test asks
    // only for a value strictly between and leaves the fading curve free.
    EXPECT_LT(batches.shadows[1].opacity, 0.6f);
    EXPECT_GT(batches.shadows[1].opacity, 0.0f);
}

TEST_F(SceneBatchesTest, CameraProjectsAndUnprojectsScreenPoints) {
    // From 5 up and 5 back, a 45° pitch aims straight at the origin, which must land in the middle
    // of the 1280 x 720 screen. The z of a screen point is its depth ahead of the camera, here
    // sqrt(25 + 25), and is negative for points behind.
    camera->transform().SetPosition({0.0f, 5.0f, -5.0f});
    camera->transform().SetEulerAngles({45.0f, 0.0f, 0.0f});
    const Vector3 centre = camera->WorldToScreenPoint(Vector3::zero());
    EXPECT_NEAR(centre.x, 640.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-2f);
    EXPECT_NEAR(centre.z, std::sqrt(50.0f), 1e-4f);
    EXPECT_GT(camera->WorldToScreenPoint({1.0f, 0.0f, 0.0f}).x, 640.0f) << "+x is to the right";
    EXPECT_LT(camera->WorldToScreenPoint({0.0f, 10.0f, -10.0f}).z, 0.0f) << "behind the camera";

    // A round trip: the ray through a pixel is cut with the plane y = 0, and that floor point must
    // project back to the same pixel. The division needs a ray that is not level, which this
    // downward view provides.
    const Ray ray = camera->ScreenPointToRay({900.0f, 200.0f});
    const float t = -ray.origin.y / ray.direction.y;  // where it meets the floor
    const Vector3 back = camera->WorldToScreenPoint(ray.GetPoint(t));
    EXPECT_NEAR(back.x, 900.0f, 0.05f);
    EXPECT_NEAR(back.y, 200.0f, 0.05f);
}

// Each step removes the current answer: the tag beats the earlier camera, an inactive tagged
// camera falls back to the untagged one, and with that disabled as well the lookup gives null.
TEST_F(SceneBatchesTest, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
    EXPECT_EQ(Camera::main(), camera);
    GameObject* other = world.Create("Tagged");
    other->SetTag("MainCamera");
    Camera* tagged = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), tagged);
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(SceneBatchesTest, ClonedRenderersRegisterOnTheirOwn) {
    GameObject* prefab = world.scene->CreateTemplate("Template");
    CreatePrimitive(*prefab, PrimitiveType::Capsule, Color::white(), Vector3::zero(), Vector3::one());
    for (int i = 0; i < 3; ++i)
        Object::Instantiate(prefab, Vector3{static_cast<float>(i), 0, 0}, Quaternion::identity());
    EXPECT_EQ(Collect().meshes[static_cast<int>(PrimitiveType::Capsule)].size(), 3u);
    // The loop walks a copy of the list because destroying an object takes its renderer out of
    // allEnabled(), which would change the list being walked.
    for (MeshRenderer* r : std::vector<MeshRenderer*>(MeshRenderer::allEnabled()))
        Object::DestroyImmediate(&r->gameObject());
    EXPECT_EQ(Collect().meshCount(), 0u);
    EXPECT_TRUE(MeshRenderer::allEnabled().empty());
}

TEST_F(SceneBatchesTest, ParticlesAreGatheredFarthestFirstInWorldPlaces) {
    // With no automatic play, no speed and a point shape, the only particles are those from Emit,
    // and they stay at their emitter's origin. Local simulation makes the collector convert them
    // to world space before z can read 1, 9 or 4.
    ParticleSystem::Settings settings;
    settings.playOnAwake = false;
    settings.startSpeed = 0.0f;
    settings.shape = ParticleSystem::Shape::Point;
    settings.simulationSpace = ParticleSystem::SimulationSpace::Local;
    for (float z : {1.0f, 9.0f, 4.0f}) {
        GameObject* emitter = world.Create("Emitter");
        emitter->transform().SetPosition({0.0f, 0.0f, z});
        emitter->AddComponent<ParticleSystem>(settings)->Emit(2);
    }
    GameObject* hidden = world.Create("Hidden");
    // It emits while active and is hidden afterwards, so live particles exist but must be left
    // out: 3 emitters * 2 = 6 remain.
    hidden->AddComponent<ParticleSystem>(settings)->Emit(5);
    hidden->SetActive(false);
    std::vector<ParticleInstance> particles;
    CollectParticles(camera->worldToCameraMatrix(), particles);
    ASSERT_EQ(particles.size(), 6u);
    // The camera at z = -10 sees depths of 19, 14 and 11. The emitters were created in the order
    // 1, 9, 4, so only a sort by depth gives this sequence.
    const float expected[] = {9, 9, 4, 4, 1, 1};
    for (std::size_t i = 0; i < particles.size(); ++i)
        EXPECT_FLOAT_EQ(particles[i].position[2], expected[i]) << i;
}

}  // namespace
}  // namespace qm
