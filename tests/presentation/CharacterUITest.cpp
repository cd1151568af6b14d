/*
 * Checks the panel above a fighter: its health bar and text, its facing and the damage popups it
 * raises. UpdateHealthBar sets the text at once, while the bar glides to its new fraction in 30
 * steps, so the bar's checks run frames between the call and the reading. The panel corrects its
 * own rotation each frame against the fighter it hangs under, until FighterFell ends that. The
 * last test works on a clone of a template, to show that the copy's references lead to its own
 * parts.
 */
#include "presentation/CharacterUI.h"

#include <gtest/gtest.h>

#include "PresentationWorld.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/ParticleController.h"

namespace qm {
namespace {

using testing::PresentationWorld;

struct OverheadPanel : ::testing::Test {
    // Members are initialised in the order they are declared, and each one here needs those before
    // it: the fighter is made in the world, and the panel is hung on the fighter.
    PresentationWorld world;
    GameObject* fighter = world.Create("Fighter");
    CharacterUI* ui = FighterPresentation::AddOverheadPanel(*fighter);

    float fill() const { return ui->healthBar->fillAmount(); }
    Transform& panel() const { return ui->characterUiCanvas->transform(); }
};

TEST_F(OverheadPanel, ShowsHitPointsInTheirShortestForm) {
    // 0.33333334 is the shortest decimal that reads back as the same float as 1/3, and whole
    // numbers carry no decimal point.
    const struct {
        float hp;
        const char* text;
    } cases[] = {
        {100.0f, "100"}, {12.5f, "12.5"}, {0.0f, "0"}, {99.75f, "99.75"}, {1.0f / 3.0f, "0.33333334"}};
    for (const auto& c : cases) {
        ui->UpdateHealthBar(c.hp, 100.0f);
        EXPECT_EQ(ui->healthText->text(), c.text);
    }
}

TEST_F(OverheadPanel, BarGlidesToTheNewFractionInHalfASecond) {
    ASSERT_EQ(fill(), 1.0f);
    ui->UpdateHealthBar(50.0f, 100.0f);
    world.Step(14);  // 15 steps of the glide, with the one taken at the call: halfway
    EXPECT_NEAR(fill(), 0.75f, 0.01f);
    // The glide has now had time for 31 steps, one more than it needs, so the end value is
    // compared exactly. The 30 frames after it show that nothing moves the bar further.
    world.Step(16);
    EXPECT_EQ(fill(), 0.5f);
    world.Step(30);
    EXPECT_EQ(fill(), 0.5f);
}

// Deals the blow from inside a frame, as the battle does.
class HitInUpdate : public Component {
public:
    explicit HitInUpdate(CharacterUI* ui) : ui_(ui) {}

protected:
    void Update() override {
        // done_ limits the blow to the first frame; dealt in every frame, it would start a new
        // glide each time.
        if (CharacterUI* ui = ui_.Get(); ui && !done_) ui->UpdateHealthBar(50.0f, 100.0f);
        done_ = true;
    }

private:
    Ref<CharacterUI> ui_;
    bool done_ = false;
};

TEST_F(OverheadPanel, ABlowDealtDuringAFrameMovesTheBarOneStepInThatFrame) {
    world.Create("Striker")->AddComponent<HitInUpdate>(ui);
    world.Step();
    // If the call and the frame each took a step, the bar would stand at about 0.967 instead of
    // 0.983.
    EXPECT_NEAR(fill(), 1.0f - 0.5f / 30.0f, 1e-4f) << "one of the glide's 30 steps";
    world.Step(29);
    EXPECT_NEAR(fill(), 0.5f, 1e-4f);
}

TEST_F(OverheadPanel, WithoutMaximumHitPointsTheBarEmptiesInsteadOfReadingNaN) {
    // 0 / 0 is NaN in floating point, and NaN would fail the comparison below because it equals
    // nothing.
    ui->UpdateHealthBar(0.0f, 0.0f);
    world.Step(40);
    EXPECT_EQ(fill(), 0.0f);
}

TEST_F(OverheadPanel, OverlappingGlidesBothRunAndEndAtTheLaterValue) {
    // The first pair keeps falling, the second turns back up. After 10 frames the bar has made 11
    // steps, to about 0.82 or 0.71, and then heads for 0.2 or 0.9.
    const struct { float first, later; } cases[] = {{50.0f, 20.0f}, {20.0f, 90.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.later);
        // Both passes use the same panel, and the first leaves its bar at 0.2.
        ui->healthBar->SetFillAmount(1.0f);
        ui->UpdateHealthBar(c.first, 100.0f);
        world.Step(10);
        const float reached = fill();
        const float target = c.later / 100.0f;
        ui->UpdateHealthBar(c.later, 100.0f);
        world.Step();
        // The later glide starts where the earlier one had brought the bar.
        EXPECT_NEAR(fill(), reached, 0.05f);
        // From then on the bar moves steadily toward the later value, also in
        // the frame where the earlier glide writes its own end value.
        float previous = fill();
        // Long enough for both glides to end: the earlier has about 18 steps left here, the later
        // about 28.
        for (int frame = 0; frame < 40; ++frame) {
            world.Step();
            const float now = fill();
            // (give or take the last bit of a linear interpolation's end)
            if (target < reached)
                EXPECT_LE(now, previous + 1e-6f) << frame;
            else
                EXPECT_GE(now, previous - 1e-6f) << frame;
            previous = now;
        }
        EXPECT_EQ(fill(), target);
    }
}

TEST_F(OverheadPanel, KeepsItsFacingWhileTheFighterTurns) {
    const Quaternion facing = Quaternion::Euler(60.0f, 0.0f, 0.0f);
    world.Step();
    // Steps of 7 degrees add up to almost three full turns, so the facing is tried against the
    // body's whole circle and not just one side of it.
    for (int frame = 0; frame < 150; ++frame) {
        fighter->transform().SetRotation(Quaternion::Euler(0.0f, 7.0f * static_cast<float>(frame), 0.0f));
        // What the panel's rule reads: its own world rotation (turned with
        // the fighter it hangs under) and the body's, both as quaternions.
        const float yaw = panel().rotation().y - fighter->transform().rotation().y;
        // yaw has to be read before this step, because the step turns the panel. It is the
        // difference of two quaternion components, each between -1 and 1, so it stays within 2
        // either way. Used as degrees, it keeps the panel inside the 2.5 allowed below.
        world.Step();
        EXPECT_LT(Quaternion::Angle(panel().rotation(), Quaternion::Euler(60.0f, yaw, 0.0f)), 0.01f) << frame;
        EXPECT_LT(Quaternion::Angle(panel().rotation(), facing), 2.5f) << frame;
    }
}

TEST_F(OverheadPanel, AFallenFightersPanelSettlesWhereTheFramesWouldTakeItAndThenRests) {
    // A second fighter, turned the same way, whose panel keeps facing every frame.
    GameObject* other = world.Create("Other");
    CharacterUI* otherUi = FighterPresentation::AddOverheadPanel(*other);
    for (GameObject* f : {fighter, other}) f->transform().SetRotation(Quaternion::Euler(0.0f, 130.0f, 0.0f));
    world.Step();
    // Only this panel is told. The other goes on turning with the frames and serves as the
    // measure.
    ui->FighterFell();
    world.Step(30);
    const Transform& kept = otherUi->characterUiCanvas->transform();
    EXPECT_LT(Quaternion::Angle(panel().rotation(), kept.rotation()), 1e-3f);

    // Out of the frame's walk: a turn given to it by hand stays.
    const Quaternion byHand = Quaternion::Euler(10.0f, 20.0f, 0.0f);
    // A panel still corrected each frame would lose this turn within the 3 frames below.
    panel().SetRotation(byHand);
    world.Step(3);
    EXPECT_LT(Quaternion::Angle(panel().rotation(), byHand), 1e-3f);
}

TEST_F(OverheadPanel, PopupsAppearAtHeightTwoAndAHalfWhateverTheGround) {
    const Vector3 standing[] = {{0, 0, 0}, {3, 4, -2}, {-5, -1.5f, 7}};
    for (Vector3 at : standing) {
        fighter->transform().SetPosition(at);
        ui->PopupHealthChanges(DamagePopup::normal, 10);
        const auto popups = world.Popups();
        // back() on an empty vector is undefined, so the test stops here if no popup was made.
        ASSERT_FALSE(popups.empty());
        const Transform& popup = popups.back()->transform();
        // No frame runs between the call and this check, so the popup is still exactly where it
        // was placed. The ground heights 4 and -1.5 leave no trace in its y.
        EXPECT_EQ(popup.position(), (Vector3{at.x, 2.5f, at.z}));
        EXPECT_EQ(popup.rotation(), world.popupTemplate->transform().rotation());
    }
}

TEST(OverheadPanelOfABot, ACloneDrivesItsOwnPanelAndEffectsNotTheTemplates) {
    PresentationWorld world;
    GameObject* bot = world.scene->CreateTemplate("Bot");
    FighterPresentation::AddOverheadPanel(*bot);
    FighterPresentation::AddParticleEffects(*bot);
    // Kept to check at the end that nothing done to the clone reached the template.
    CharacterUI& templateUi = *bot->GetComponent<CharacterUI>();

    GameObject* clone = Object::Instantiate(bot, {2, 0, 2}, Quaternion::identity());
    CharacterUI& ui = *clone->GetComponent<CharacterUI>();
    ui.UpdateHealthBar(30.0f, 100.0f);
    ui.ChangeName("Grimtooth");
    clone->GetComponent<ParticleController>()->LvlUpEffect();
    // More than the glide's 30 steps, so the bar can be compared exactly with 0.3.
    world.Step(40);

    for (Component* part : std::initializer_list<Component*>{
             ui.healthBar.Get(), ui.healthText.Get(), ui.characterName.Get(), ui.characterUiCanvas.Get()}) {
        ASSERT_NE(part, nullptr);
        // A reference still leading to the template's part would fail here, since that part does
        // not hang under the clone.
        EXPECT_TRUE(part->transform().IsChildOf(clone->transform()));
    }
    EXPECT_EQ(ui.characterTransform.Get(), &clone->transform());
    EXPECT_EQ(ui.healthBar->fillAmount(), 0.3f);
    EXPECT_EQ(ui.healthText->text(), "30");
    EXPECT_EQ(ui.characterName->text(), "Grimtooth");
    EXPECT_EQ(templateUi.healthBar->fillAmount(), 1.0f);
    EXPECT_EQ(templateUi.characterName->text(), "");

    ParticleSystem& burst = *clone->GetComponent<ParticleController>()->lvlUpParticle;
    EXPECT_TRUE(burst.transform().IsChildOf(clone->transform()));
    // The clone's burst still has particles after 40 frames while the template's has none, so the
    // two do not share a particle system.
    EXPECT_GT(burst.particleCount(), 0);
    EXPECT_EQ(bot->GetComponent<ParticleController>()->lvlUpParticle->particleCount(), 0);
}

}  // namespace
}  // namespace qm
