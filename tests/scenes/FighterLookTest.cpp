// The fighters as the models show them: the swing's blow lands when the blade
// sweeps, the run keeps pace with the ground, a pose changes the picture, and
// every piece of equipment changes the silhouette.

#include <gtest/gtest.h>

#include <algorithm>

#include "combat/WeaponTrigger.h"
#include "platform/animation/Animator.h"
#include "platform/animation/SkeletonPose.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlWorld.h"
#include "platform/render/Light.h"
#include "presentation/FighterPresentation.h"
#include "profile/CharacterEquipment.h"
#include "profile/CharacterModel.h"
#include "profile/StartEquipmentItem.h"
#include "scenes/FighterModel.h"
#include "scenes/FighterTemplates.h"
#include "scenes/GameSystems.h"
#include "support/HeadlessWorld.h"

namespace qm {
namespace {

using Part = EquipmentType::EquipmentPart;

// A headless world with one undressed player, whose animation a test can either pose directly
// through Hand or run through Step.
struct Fighters : testing::HeadlessWorld {
    GameObject* player = nullptr;
    Fighters() {
        AddSimulationSystems(engine);
        const FighterSounds sounds = FighterSounds::Load();
        // The managers take the bot template as an argument, so it is built first, though these
        // tests use only the player.
        FighterTemplates::AddSceneManagers(*scene, FighterTemplates::CreateBotTemplate(*scene, sounds));
        player = FighterTemplates::CreatePlayer(*scene, sounds);
    }
    Animator& animator() { return *player->GetComponent<Animator>(); }
    SkeletonPose& pose() { return *player->GetComponentInChildren<SkeletonPose>(); }
    // The right hand in the model's space, posed at `phase` of `state`.
    Vector3 Hand(const char* state, float phase) {
        // Play sets the state and its phase, and Evaluate works out the joints at once. No frame
        // is stepped, so samples can be taken in any order and no game time passes between them.
        animator().Play(state, phase);
        pose().Evaluate();
        // The skeleton's joint index is also the index into the joint matrices.
        const int hand = pose().skeleton()->Find("HandR");
        return pose().jointMatrices()[static_cast<std::size_t>(hand)].translation();
    }
};

TEST(FighterLook, TheSwingsBlowLandsWhileTheHandSweepsThroughTheFront) {
    Fighters world;
    const auto& attack = world.animator().controller()->states()[static_cast<std::size_t>(
        world.animator().controller()->FindState("Attack"))];
    // The first event of the state is taken as the blow, so an event placed before it would change
    // what this test measures. Its time is on the same scale as the phase given to Hand.
    const float blow = attack.events.front().time;  // "StartAttack"
    float fastest = 0.0f, fastestAt = 0.0f;
    // The samples are equally far apart, so the distance the hand covers between two of them can
    // stand for its speed. The fastest moment is put in the middle of its interval: the one from
    // 0.44 to 0.46 gives 0.45.
    for (float t = 0.0f; t < 1.0f; t += 0.02f) {
        const float speed = Vector3::Distance(world.Hand("Attack", t), world.Hand("Attack", t + 0.02f));
        if (speed > fastest) {
            fastest = speed;
            fastestAt = t + 0.01f;
        }
    }
    EXPECT_NEAR(fastestAt, blow, 0.1f) << "the hand moves fastest around the blow";
    // The window from 0.01 before to 0.01 after is 0.02 wide, like the samples above; with another
    // width the two distances could not be compared.
    const float atBlow =
        Vector3::Distance(world.Hand("Attack", blow - 0.01f), world.Hand("Attack", blow + 0.01f));
    EXPECT_GT(atBlow, 0.6f * fastest);
    EXPECT_GT(world.Hand("Attack", blow).z, 0.25f) << "in front of the chest";
    EXPECT_LT(world.Hand("Attack", 0.3f).z, world.Hand("Attack", blow).z) << "wound up behind first";
}

TEST(FighterLook, TheRunsCadenceFollowsTheGroundSpeed) {
    const struct {
        float speed;  // units per second
        float cadence;
    } cases[] = {{FighterModel::kRunClipSpeed, 1.0f}, {5.25f, 1.5f}, {20.0f, 1.8f}, {1.0f, 0.6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        // A new world for each speed, so that the cadence reached in one case is not the starting
        // point of the next.
        Fighters world;
        for (int i = 0; i < 60; ++i) {
            // The player is moved by its transform alone, speed times frame length each frame, so
            // the cadence has to come from the distance covered and not from any input. Sixty
            // frames give it time to settle within 0.05.
            world.player->transform().SetPosition(
                world.player->transform().position() +
                Vector3{c.speed * testing::HeadlessWorld::kFrame, 0.0f, 0.0f});
            world.Step();
        }
        EXPECT_NEAR(world.animator().GetFloat("RunSpeed"), c.cadence, 0.05f);
    }
}

TEST(FighterLook, TheWeaponsHitVolumeRidesInTheHandWhileItIsOn) {
    Fighters world;
    Transform* volume = world.player->transform().Find("Model")->Find("Weapons")->Find("WeaponHitVolume");
    ASSERT_NE(volume, nullptr);
    WeaponTrigger* weapon = volume->gameObject().GetComponent<WeaponTrigger>();
    // The volume follows the hand while it is switched on, so this comes before the first step
    // that is measured.
    weapon->WeaponColliderActiv(true);
    world.animator().Play("Attack", 0.3f);
    world.Step();
    const Vector3 raised = volume->position();
    // Kept relative to the player, so the comparison at the end of the test still holds if the
    // player has shifted during the steps between.
    const Vector3 raisedInHand = raised - world.player->transform().position();
    world.animator().Play("Attack", 0.58f);
    world.Step();
    EXPECT_GT(raised.y - volume->position().y, 0.3f) << "it comes down with the blade";

    // Off, nothing reads it; switched on between two frames it is in the hand
    // at once, at the pose of the last frame, before physics steps with it.
    weapon->WeaponColliderActiv(false);
    // The same phase as the first measurement, so the volume must come back to the same offset.
    // The step runs with the weapon off, and no step follows the switching on before the position
    // is read.
    world.animator().Play("Attack", 0.3f);
    world.Step();
    weapon->WeaponColliderActiv(true);
    const Vector3 inHand = volume->position() - world.player->transform().position();
    EXPECT_LT(Vector3::Distance(inHand, raisedInHand), 1e-4f);
}

// Pixels that are not the background: the drawn silhouette.
const Color kBackground = Color::FromBytes(20, 30, 90);
// The mask is stored row by row: in a picture 240 wide, pixel (5, 2) is element 485. A fighter's
// pixel within the tolerance of the background colour counts as background.
std::vector<bool> Silhouette(const Bitmap& image) {
    std::vector<bool> mask(static_cast<std::size_t>(image.width * image.height));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            mask[static_cast<std::size_t>(y * image.width + x)] =
                !testing::ColorNear(image.GetPixel(x, y), kBackground, 3);
    return mask;
}
// Counts pixels in one outline but not in the other, whichever way round. The loop is bounded by
// `a`, so both masks must come from pictures of the same size.
int Differing(const std::vector<bool>& a, const std::vector<bool>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

class FighterPictureTest : public testing::GlWorld {
protected:
    static constexpr int kW = 240;
    static constexpr int kH = 320;
    FighterPictureTest() : GlWorld(kW, kH) {}
    void SetUp() override {
        GlWorld::SetUp();
        // A skip or a fatal failure in the base class only returns from its own SetUp, so it is
        // asked for here before the engine and the scene are used.
        if (IsSkipped() || HasFatalFailure()) return;
        AddSimulationSystems(*engine);
        RenderSettings::SetAmbientLight(Color::white());
        GameObject* cam = Create("Camera");
        // Three quarters from the front right and a little above.
        cam->transform().SetPosition({1.9f, 1.9f, 2.4f});
        // Target minus eye: from (1.9, 1.9, 2.4) towards (0, 1, 0) the direction is (-1.9, -0.9,
        // -2.4), aimed at half the fighter's height.
        cam->transform().SetRotation(
            Quaternion::LookRotation(Vector3{0.0f, 1.0f, 0.0f} - Vector3{1.9f, 1.9f, 2.4f}));
        // This must be the colour Silhouette compares with; otherwise the whole picture would
        // count as fighter.
        cam->AddComponent<Camera>()->SetBackgroundColor(kBackground);
        view = &cam->transform();
    }
    // A weapon held up before the chest is seen best from the side.
    void LookFromTheSide() {
        view->SetPosition({3.0f, 1.3f, 0.4f});
        view->SetRotation(Quaternion::LookRotation(Vector3::left()));
    }

    Transform* view = nullptr;
    void TearDown() override {
        // The ambient light is static and outlives the test's world, so the white set in SetUp
        // would otherwise light the tests that run later in this process.
        RenderSettings::SetAmbientLight(Color::FromBytes(96, 104, 122));
        GlWorld::TearDown();
    }
};

TEST_F(FighterPictureTest, IdleRunAndSwingDrawDifferentFighters) {
    const FighterSounds sounds = FighterSounds::Load();
    FighterTemplates::Managers managers =
        FighterTemplates::AddSceneManagers(*scene, FighterTemplates::CreateBotTemplate(*scene, sounds));
    GameObject* player = FighterTemplates::CreatePlayer(*scene, sounds);
    FighterTemplates::Dress(*player, *managers.catalogue, kStartingOutfit);
    auto* animator = player->GetComponent<Animator>();
    const auto at = [&](const char* state, float phase) {
        animator->Play(state, phase);
        return Silhouette(Frame());
    };
    const auto idle = at("Idle", 0.0f), run = at("Run", 0.25f), swing = at("Attack", 0.45f);
    const int size = static_cast<int>(std::count(idle.begin(), idle.end(), true));
    // The limits below are shares of the idle outline, so it must be of some size first. At the
    // least accepted, 3001 pixels, an eighth is 375 that have to differ.
    ASSERT_GT(size, 3000);
    EXPECT_GT(Differing(idle, run), size / 8);
    EXPECT_GT(Differing(idle, swing), size / 8);
    EXPECT_GT(Differing(run, swing), size / 8);
}

// Each part is taken in turn: its pieces are worn one at a time and compared with the bare doll,
// then with one another. The limits of 30 and 15 pixels are small beside the picture's 76800, so
// even a slight change of outline counts.
TEST_F(FighterPictureTest, EveryPieceChangesTheSilhouetteAndNoTwoOfAPartLookAlike) {
    GameObject* doll = FighterTemplates::CreateDoll(*scene);
    auto* equipment = doll->GetComponent<CharacterEquipment>();
    auto bare = Silhouette(Frame());
    for (Part part : EquipmentType::kParts) {
        // The camera moves for the weapons, so the bare picture is taken again from the new place.
        // Against the old one the change of view alone would count as a difference and any weapon
        // would pass.
        if (part == Part::weapons) {
            LookFromTheSide();
            bare = Silhouette(Frame());
        }
        std::vector<std::pair<std::string_view, std::vector<bool>>> shown;
        for (const CharacterModel::PieceShape& piece : CharacterModel::Pieces(part)) {
            // Showing a piece replaces the one of the same part shown before it, so each picture
            // holds a single piece of the part.
            equipment->ActivEquipmentElement(part, piece.name);
            shown.emplace_back(piece.name, Silhouette(Frame()));
            EXPECT_GT(Differing(shown.back().second, bare), 30) << piece.name << " shows on the fighter";
        }
        for (std::size_t a = 0; a < shown.size(); ++a) {
            // Starting after `a` compares each pair once and no piece with itself: four pieces
            // give six comparisons.
            for (std::size_t b = a + 1; b < shown.size(); ++b) {
                EXPECT_GT(Differing(shown[a].second, shown[b].second), 15)
                    << shown[a].first << " and " << shown[b].first << " have one outline";
            }
        }
        equipment->ActivEquipmentElement(part, "");  // bare again for the next part
    }
}

}  // namespace
}  // namespace qm
