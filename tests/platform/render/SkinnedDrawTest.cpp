// The skinned fighter drawn by the real renderer: poses that differ on
// screen, pieces that ride on the body's joints, and the glow of a material.

#include <gtest/gtest.h>

#include "GlWorld.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/SkeletonPose.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ModelAsset.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace qm {
namespace {

// Draws a skinned fighter in side view and judges the result from the pixels read back. SetUp
// builds the camera, the body, its animator and one SkeletonPose; Wear hangs further meshes on
// that same pose, so body and weapon move together. PoseAt plays a state, renders a frame and
// reduces it to a mask of pixels that differ from this background colour. The tests then count or
// compare masks, while the glow test reads the colours themselves.
const Color kBackground = Color::FromBytes(20, 30, 90);

// Pixels that are not the background: the drawn silhouette.
std::vector<bool> Silhouette(const Bitmap& image) {
    // The mask is stored row by row from the top of the picture, so its first n * width entries
    // are the top n rows; the test of the raised blade cuts it that way.
    std::vector<bool> mask(static_cast<std::size_t>(image.width * image.height));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            mask[static_cast<std::size_t>(y * image.width + x)] =
                !testing::ColorNear(image.GetPixel(x, y), kBackground, 3);
    return mask;
}

int Count(const std::vector<bool>& mask) {
    return static_cast<int>(std::count(mask.begin(), mask.end(), true));
}

// Indexes both masks by the length of the first, so they must come from pictures of the same size.
int Differing(const std::vector<bool>& a, const std::vector<bool>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

class SkinnedDrawTest : public testing::GlWorld {
protected:
    void SetUp() override {
        GlWorld::SetUp();
        // A return from the base SetUp does not stop this one, so a skipped or failed start has to
        // be checked before engine is used.
        if (IsSkipped() || HasFatalFailure()) return;
        engine->AddSystem<AnimationSystem>();
        // White ambient light keeps surfaces visible without a lamp, so the silhouette does not
        // depend on shading.
        RenderSettings::SetAmbientLight(Color::white());
        GameObject* cam = Create("Camera");
        // From the fighter's right side, so a swing in front of it shows.
        cam->transform().SetPosition({3.2f, 1.1f, 0.3f});
        cam->transform().SetEulerAngles({0.0f, -90.0f, 0.0f});
        camera = cam->AddComponent<Camera>();
        camera->SetBackgroundColor(kBackground);
        body = ModelAsset::Load("Models/Fighter");
        ASSERT_NE(body, nullptr);
        fighter = Create("Fighter");
        animator = fighter->AddComponent<Animator>(AnimatorController::Load("Animation/Fighter"));
        pose = fighter->AddComponent<SkeletonPose>(body->skeleton(), body->clips());
        ASSERT_TRUE(fighter->AddComponent<SkinnedMeshRenderer>()->SetMesh(body, "Body", *pose));
    }
    void TearDown() override {
        // Ambient light is a static setting that outlives the fixture, so it is put back for later
        // tests. This also runs when SetUp stopped early, hence no use of the fighter's pointers
        // here.
        RenderSettings::SetAmbientLight(Color::FromBytes(96, 104, 122));
        GlWorld::TearDown();
    }
    // The piece's name serves as the child object's name, the model's file name and the mesh name
    // inside it. SetMesh is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    SkinnedMeshRenderer* Wear(const std::string& piece) {
        GameObject* holder = fighter->CreateChild(piece);
        auto* drawn = holder->AddComponent<SkinnedMeshRenderer>();
        EXPECT_TRUE(drawn->SetMesh(ModelAsset::Load("Models/" + piece), piece, *pose));
        return drawn;
    }
    // Starts the state at the given time on each call, so a picture does not depend on what was
    // played before; the repeated Idle below checks this.
    std::vector<bool> PoseAt(const char* state, float normalizedTime) {
        animator->Play(state, normalizedTime);
        const Bitmap image = Frame();
        return Silhouette(image);
    }

    Camera* camera = nullptr;
    std::shared_ptr<const ModelAsset> body;
    GameObject* fighter = nullptr;
    Animator* animator = nullptr;
    SkeletonPose* pose = nullptr;
};

TEST_F(SkinnedDrawTest, IdleRunAndSwingAreThreeDifferentPictures) {
    Wear("Weapon_LongSword");
    const auto idle = PoseAt("Idle", 0.0f);
    const auto run = PoseAt("Run", 0.25f);
    const auto swing = PoseAt("Attack", 0.45f);
    const int size = Count(idle);
    // Stops here if hardly anything was drawn: with an empty picture size / 10 would be 0, and a
    // single differing pixel would pass the checks below.
    ASSERT_GT(size, 2000) << "the fighter is drawn";
    EXPECT_GT(Differing(idle, run), size / 10) << "running moves the legs and arms";
    EXPECT_GT(Differing(idle, swing), size / 10) << "the swing brings the blade down in front";
    EXPECT_GT(Differing(run, swing), size / 10);
    EXPECT_EQ(Differing(idle, PoseAt("Idle", 0.0f)), 0) << "the same pose draws the same picture";
    EXPECT_EQ(renderer->lastFrameStats().poses, 1) << "one skeleton for the body and its sword";
}

TEST_F(SkinnedDrawTest, APieceRidesOnTheBodysJointsAndHidesWithItsObject) {
    const auto bare = PoseAt("Attack", 0.3f);
    SkinnedMeshRenderer* sword = Wear("Weapon_Claymore");
    const auto armed = PoseAt("Attack", 0.3f);
    EXPECT_GT(Count(armed), Count(bare) + 100) << "the blade adds to the silhouette";
    // The blade is raised over the shoulder at the wind-up: above the head.
    const int headRow = kHeight - 1 - static_cast<int>(camera->WorldToScreenPoint({0.0f, 1.9f, 0.0f}).y);
    const auto above = [&](const std::vector<bool>& mask) {
        // Screen points count y from the bottom and mask rows from the top, hence the flip in
        // headRow. Keeping the first headRow * kWidth entries leaves the rows above the head; the
        // clamp to 0 covers a head that projects above the picture.
        return Count(std::vector<bool>(mask.begin(), mask.begin() + std::max(headRow, 0) * kWidth));
    };
    EXPECT_GT(above(armed), above(bare) + 15) << "the raised blade shows above the head";
    sword->gameObject().SetActive(false);
    EXPECT_EQ(Differing(PoseAt("Attack", 0.3f), bare), 0) << "hidden with its object";
}

TEST_F(SkinnedDrawTest, AGlowingMaterialShinesInTheDark) {
    RenderSettings::SetAmbientLight(Color::black());  // no light at all: only glow shows
    Wear("Weapon_ThunderMaul");
    animator->Play("Idle", 0.0f);
    const Bitmap image = Frame();
    int blue = 0, other = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Color c = image.GetPixel(x, y);
            // The background has more blue than red by over 0.2 and would count as glow, so it is
            // skipped first, as are almost black pixels. The conditional then picks which counter
            // to raise: (0.1, 0.3, 0.9) is blue, an even grey is other.
            if (testing::ColorNear(c, kBackground, 3) || (c.r + c.g + c.b) < 0.05f) continue;
            (c.b > c.r + 0.2f ? blue : other) += 1;
        }
    }
    EXPECT_GT(blue, 30) << "the legendary maul's bands glow blue";
    // The allowance grows with the glow, for its blended edges: 40 blue pixels permit fewer than
    // 40 / 4 + 5 = 15 others.
    EXPECT_LT(other, blue / 4 + 5) << "unlit surfaces stay dark";
}

}  // namespace
}  // namespace qm
