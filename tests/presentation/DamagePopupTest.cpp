/*
 * Exercises damage popups in a headless scene: what a new clone shows for each kind, how it rises,
 * fades and vanishes, and what Create does when its template is missing or unusable. Each world
 * must be built before Create is called, since it supplies the assets and the template that gets
 * cloned. Time moves only through the world's steps of 1/60 s, so lifetimes are counted in frames.
 * A Ref to the popup turns false once the object is gone, and the lifetime tests rest on that.
 */
#include "presentation/DamagePopup.h"

#include <gtest/gtest.h>

#include <string>

#include "PresentationWorld.h"
#include "platform/core/Log.h"
#include "platform/ui/TextMesh.h"
#include "presentation/CharacterUI.h"

namespace qm {
namespace {

using testing::PresentationWorld;
using Kind = DamagePopup::typeDamage;

// Dereferences the search result unchecked, so the popup must have a TextMesh below it. The
// reference is no use after the popup dies; a test that steps past that point holds a Ref instead.
TextMesh& TextOf(const DamagePopup& popup) { return *popup.GetComponentInChildren<TextMesh>(true); }

// Frames from creation until the popup object is gone.
int FramesAlive(PresentationWorld& world, const Ref<DamagePopup>& popup, int limit = 200) {
    int frames = 0;
    // Counts only the steps made here, so a caller that has already stepped adds its own. A popup
    // that outlives the limit yields exactly the limit, which is why a result below it proves the
    // popup went away.
    while (popup && frames < limit) {
        world.Step();
        ++frames;
    }
    return frames;
}

TEST(DamagePopupShows, EachKindInItsColourTextAndSize) {
    PresentationWorld world;
    const DamagePopup& look = world.templatePopup();
    const int baseSize = FighterPresentation::kPopupTextSize;
    const struct {
        Kind kind;
        int amount;
        const char* text;
        Color color;
        int size;
    } cases[] = {
        {DamagePopup::normal, 25, "25", look.normalColor, baseSize},
        {DamagePopup::critically, 40, "40", look.criticallyColor, 7},
        {DamagePopup::healing, 12, "+12", look.healingColor, baseSize},
        {DamagePopup::healing, 0, "+0", look.healingColor, baseSize},  // regeneration below one hit point
        {DamagePopup::dodge, 0, "Мимо", look.dodgeColor, baseSize},
        {DamagePopup::dodge, 17, "Мимо", look.dodgeColor, baseSize},  // the value is never shown
        {DamagePopup::bleeding, 3, "3", look.bleedingColor, baseSize},
    };
    // No frame passes between rows, so the clones are all made from the template in one go. Had
    // the critical row written its size 7 into the template, the healing rows after it would come
    // out at 7 as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DamagePopup* popup = DamagePopup::Create({1, 2, 3}, c.amount, c.kind);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(TextOf(*popup).text(), c.text);
        EXPECT_EQ(TextOf(*popup).color(), c.color);
        EXPECT_EQ(TextOf(*popup).fontSize(), c.size);
    }
    // Five kinds a player tells apart at a glance.
    const Color colors[] = {look.normalColor, look.criticallyColor, look.healingColor, look.dodgeColor,
                            look.bleedingColor};
    for (std::size_t i = 0; i < std::size(colors); ++i) {
        // Starting at i + 1 compares each pair once and no colour with itself: ten pairs for five
        // colours.
        for (std::size_t j = i + 1; j < std::size(colors); ++j)
            EXPECT_NE(colors[i], colors[j]) << i << " " << j;
    }
    // The template itself is never changed by its clones.
    EXPECT_EQ(world.popupTemplate->GetComponentInChildren<TextMesh>(true)->fontSize(), baseSize);
}

TEST(DamagePopupShows, AKindOutsideTheTableChangesNothingAndStillFadesAway) {
    PresentationWorld world;
    const TextMesh& original = *world.popupTemplate->GetComponentInChildren<TextMesh>(true);
    // The cast passes a number that has no row of its own. The amount 9 must not appear either, as
    // the text is expected to stay the template's.
    Ref<DamagePopup> popup = DamagePopup::Create({0, 2.5f, 0}, 9, static_cast<Kind>(5));
    ASSERT_TRUE(popup);
    EXPECT_EQ(TextOf(*popup).text(), original.text());
    EXPECT_EQ(TextOf(*popup).color(), original.color());
    EXPECT_EQ(TextOf(*popup).fontSize(), original.fontSize());

    // 1.1 s lies between the end of the full display at 1 s and the end of the fade at about 1.33
    // s, so the popup must still exist and be partly transparent.
    world.StepSeconds(1.1f);
    ASSERT_TRUE(popup);
    const Color fading = TextOf(*popup).color();
    EXPECT_LT(fading.a, 1.0f);
    // It fades from its own colour, not from black.
    EXPECT_EQ(fading.r, original.color().r);
    EXPECT_LT(FramesAlive(world, popup), 200);
}

TEST(DamagePopupLife, RisesSwellsShrinksAndIsGoneAfterAboutOneAndAThirdSeconds) {
    PresentationWorld world;
    Ref<DamagePopup> popup = DamagePopup::Create({4, 2.5f, -1}, 30, DamagePopup::normal);
    ASSERT_TRUE(popup);
    // Held as a Ref because it is tested again after the popup has been destroyed, where a plain
    // reference would dangle.
    Ref<TextMesh> text = &TextOf(*popup);

    world.Step(30);  // half a second: risen half a unit, swollen to 1.5
    EXPECT_NEAR(text->transform().localPosition().y, 0.5f, 1e-3f);
    EXPECT_NEAR(text->transform().localScale().x, 1.5f, 0.02f);
    EXPECT_NEAR(text->transform().localScale().z, 1.5f, 0.02f);
    EXPECT_EQ(text->color().a, 1.0f);

    world.Step(29);  // just under a second: shrinking, not yet fading
    EXPECT_LT(text->transform().localScale().x, 1.1f);
    EXPECT_EQ(text->color().a, 1.0f);

    // 30 + 29 + 6 makes 65 frames, or 1.08 s, about a quarter of the way into the fade.
    world.Step(6);
    EXPECT_LT(text->color().a, 1.0f);
    EXPECT_GT(text->color().a, 0.0f);

    int frames = 65 + FramesAlive(world, popup);
    // 1 s of display plus a third of a second of fade: 80 frames of 1/60 s, give or take one of rounding.
    EXPECT_GE(frames, 79);
    EXPECT_LE(frames, 82);
    EXPECT_FALSE(text);  // the text went with its popup
    EXPECT_TRUE(world.Popups().empty());
}

TEST(DamagePopupLife, RemovingItselfInItsTickLeavesTheWalkSound) {
    PresentationWorld world;
    Ref<DamagePopup> first = DamagePopup::Create({0, 2.5f, 0}, 1, DamagePopup::normal);
    world.Step();
    Ref<DamagePopup> second = DamagePopup::Create({0, 2.5f, 0}, 2, DamagePopup::normal);
    // The first popup had one frame before the count began, hence the 1. The second was created a
    // frame later, so it is firstLife - 1 frames old when the first goes. If the first lives 80
    // frames, the second is then 79 old and needs 2 more, giving 81.
    const int firstLife = 1 + FramesAlive(world, first);
    ASSERT_TRUE(second);
    const int secondLife = firstLife - 1 + FramesAlive(world, second);
    // The one behind the removed entry misses exactly that frame's tick, so
    // it lives one frame longer; nothing else is disturbed.
    EXPECT_EQ(secondLife, firstLife + 1);
    EXPECT_TRUE(world.Popups().empty());
}

TEST(DamagePopupCreate, WithoutItsTemplateLogsAndShowsNothing) {
    const struct {
        PresentationWorld::Assets assets;
        const char* logged;
    } cases[] = {
        {PresentationWorld::Assets::None, "Can't find GameAssets!"},
        {PresentationWorld::Assets::WithoutTemplate, "no pfDamagePopup template"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        PresentationWorld world(c.assets);
        GameObject* fighter = world.Create("Fighter");
        CharacterUI* ui = FighterPresentation::AddOverheadPanel(*fighter);

        EXPECT_EQ(DamagePopup::Create({0, 2.5f, 0}, 5, DamagePopup::normal), nullptr);
        ui->PopupHealthChanges(DamagePopup::critically, 5);
        world.Step(3);
        // Two attempts are made, one directly and one through the fighter's panel, and each is
        // expected to log once.
        EXPECT_EQ(Log::Count(c.logged), 2);
        EXPECT_TRUE(world.Popups().empty());
    }
}

TEST(DamagePopupCreate, ATemplateWithoutThePopupComponentLeavesNoCloneBehind) {
    PresentationWorld world(PresentationWorld::Assets::WithoutTemplate);
    GameObject* bare = world.scene->CreateTemplate("BarePopup");
    bare->CreateChild("Text")->AddComponent<TextMesh>();
    // Hands the assets a template that has text but no DamagePopup, so cloning works and only the
    // component lookup can fail.
    world.assets->pfDamagePopup = bare;

    EXPECT_EQ(DamagePopup::Create({0, 2.5f, 0}, 5, DamagePopup::normal), nullptr);
    EXPECT_TRUE(Log::Contains("has no DamagePopup"));
    world.Step();
    // Searched a frame later, so a clone that was destroyed has had time to go. The bare template
    // has a TextMesh too, yet is not expected in the result; anything found would be a leftover
    // clone.
    EXPECT_TRUE(FindObjectsOfType<TextMesh>(true).empty());
}

}  // namespace
}  // namespace qm
