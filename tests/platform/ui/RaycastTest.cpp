/*
 * Builds small interface scenes and casts one screen point into them, checking which graphics are
 * hit and in what order they come back. A table of cases varies a pair of stacked images: the
 * scene is built, the row's change is applied, and the frontmost hit is compared with the expected
 * name. Two further tests cover a panel standing in the world, seen through a camera, and whether
 * a given pointer is over the interface. After a change to the scene the point is cast again
 * rather than reusing the old list.
 */
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectMask2D.h"

namespace qm::testing {
namespace {

// Two overlapping images at the screen's centre, "Below" drawn first; each
// case changes the scene and names the graphic a press there should reach.
struct HitCase {
    // Also becomes the suffix of the generated test name, so it must be unique in the table and
    // hold only letters, digits and underscores.
    const char* name;
    // Runs after both images exist and before the cast; the fixture is passed so that a row can
    // add boxes or further canvases.
    std::function<void(GameObject& below, GameObject& above, Canvas& canvas, UiTest& test)> change;
    const char* expected;  // nullptr: nothing is hit
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// row would be shown as raw bytes.
void PrintTo(const HitCase& row, std::ostream* out) { *out << row.name; }

// UiTest already derives from ::testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HitTable : public UiTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTable, TopmostGraphicThatTakesRaycasts) {
    Canvas* canvas = MakeCanvas();
    GameObject* below = Box(canvas->gameObject(), "Below", {0, 0}, {200, 200});
    GameObject* above = Box(canvas->gameObject(), "Above", {0, 0}, {100, 100});
    GetParam().change(*below, *above, *canvas, *this);
    std::vector<RaycastResult> hits = EventSystem::RaycastAll({640, 360});
    if (!GetParam().expected) {
        EXPECT_TRUE(hits.empty());
        return;
    }
    ASSERT_FALSE(hits.empty());
    ASSERT_TRUE(hits.front().gameObject);
    EXPECT_EQ(hits.front().gameObject->name(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitTable,
    ::testing::Values(
        HitCase{"LaterSiblingIsOnTop", [](GameObject&, GameObject&, Canvas&, UiTest&) {}, "Above"},
        HitCase{
            "ReorderedSiblings",
            [](GameObject&, GameObject& above, Canvas&, UiTest&) { above.transform().SetAsFirstSibling(); },
            "Below"},
        HitCase{"HiddenObjectIsSkipped",
                [](GameObject&, GameObject& above, Canvas&, UiTest&) { above.SetActive(false); }, "Below"},
        HitCase{"HiddenParentHidesChildren",
                [](GameObject& below, GameObject&, Canvas&, UiTest& fixture) {
                    GameObject* child = fixture.Box(below, "Child", {0, 0}, {300, 300});
                    below.SetActive(false);
                    (void)child;
                },
                "Above"},
        HitCase{"RaycastTargetOffLetsThrough",
                [](GameObject&, GameObject& above, Canvas&, UiTest&) {
                    above.GetComponent<Image>()->SetRaycastTarget(false);
                },
                "Below"},
        HitCase{"DisabledGraphicIsSkipped",
                [](GameObject&, GameObject& above, Canvas&, UiTest&) {
                    above.GetComponent<Image>()->SetEnabled(false);
                },
                "Below"},
        HitCase{"GroupNotBlockingRaycasts",
                [](GameObject&, GameObject& above, Canvas&, UiTest&) {
                    above.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
                },
                "Below"},
        HitCase{"DeeperChildDrawnOverItsParent",
                [](GameObject& below, GameObject& above, Canvas&, UiTest& fixture) {
                    // Above goes first so that Below and its children are drawn after it;
                    // otherwise Above would cover Inner as well.
                    above.transform().SetAsFirstSibling();
                    fixture.Box(below, "Inner", {0, 0}, {20, 20});
                },
                "Inner"},
        HitCase{"ChildOutsideItsParentIsHit",
                [](GameObject& below, GameObject& above, Canvas&, UiTest& fixture) {
                    above.SetActive(false);
                    // Below now spans y -250 to -50 and no longer covers the centre, while a child
                    // at +150 lands back on it: -150 + 150 = 0.
                    below.GetComponent<RectTransform>()->SetAnchoredPosition({0, -150});
                    fixture.Box(below, "Overhang", {0, 150}, {50, 50});
                },
                "Overhang"},
        HitCase{"MaskClipsChildOutsideIt",
                [](GameObject& below, GameObject& above, Canvas&, UiTest& fixture) {
                    above.SetActive(false);
                    below.GetComponent<RectTransform>()->SetAnchoredPosition({0, -150});
                    // Same geometry as the row before, but the mask limits hits to y -250 to -50,
                    // and the child at -25 to 25 lies wholly outside.
                    below.AddComponent<RectMask2D>();
                    fixture.Box(below, "ScrolledOut", {0, 150}, {50, 50});
                },
                nullptr},
        HitCase{"HigherSortingCanvasWins",
                [](GameObject&, GameObject&, Canvas&, UiTest& fixture) {
                    Canvas* popup = fixture.MakeCanvas("Popup", 5);
                    fixture.Box(popup->gameObject(), "Popup", {0, 0}, {10, 10});
                    // Placed ahead of its siblings, the popup has to win by its sorting order, 5
                    // against 0, and not by its place among them.
                    popup->transform().SetAsFirstSibling();
                },
                "Popup"},
        HitCase{"LowerSortingCanvasLoses",
                [](GameObject&, GameObject&, Canvas&, UiTest& fixture) {
                    Canvas* back = fixture.MakeCanvas("Back", -1);
                    fixture.Box(back->gameObject(), "Back", {0, 0}, {10, 10});
                },
                "Above"},
        HitCase{"EqualSortingLaterCanvasOnTop",
                [](GameObject&, GameObject&, Canvas&, UiTest& fixture) {
                    // Both canvases sort at 0, so the tie goes to the one created later.
                    Canvas* later = fixture.MakeCanvas("Later", 0);
                    fixture.Box(later->gameObject(), "Later", {0, 0}, {10, 10});
                },
                "Later"},
        HitCase{"DisabledCanvasIsNotHit",
                [](GameObject&, GameObject&, Canvas& canvas, UiTest&) { canvas.SetEnabled(false); }, nullptr},
        HitCase{"OutsideEveryGraphic",
                [](GameObject& below, GameObject& above, Canvas&, UiTest&) {
                    // Below moves to x 300 to 500 and Above to -450 to -350, which leaves the
                    // centre bare.
                    below.GetComponent<RectTransform>()->SetAnchoredPosition({400, 0});
                    above.GetComponent<RectTransform>()->SetAnchoredPosition({-400, 0});
                },
                nullptr}),
    [](const ::testing::TestParamInfo<HitCase>& row) { return std::string(row.param.name); });

TEST_F(UiTest, WorldPanelIsHitThroughItsCameraAndUnderOverlays) {
    auto* camera = world.Create("Camera")->AddComponent<StraightCamera>();
    GameObject* panel = world.Create("Overhead");
    panel->transform().SetPosition({0, 0, 5});
    panel->AddComponent<RectTransform>()->SetSizeDelta({4, 2});
    Canvas* worldCanvas = panel->AddComponent<Canvas>(Canvas::RenderMode::WorldSpace);
    worldCanvas->SetSortingOrder(100);  // still under every overlay
    Box(*panel, "Bar", {0, 0}, {2, 1});

    std::vector<RaycastResult> hits = EventSystem::RaycastAll({700, 360});  // world (0.6, 0): on the bar
    ASSERT_TRUE(hits.empty());  // no camera yet: drawn but not hit-tested
    worldCanvas->SetWorldCamera(camera);
    hits = EventSystem::RaycastAll({700, 360});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject->name(), "Bar");
    EXPECT_EQ(hits[0].eventCamera.Get(), camera);
    // The hit lies where the ray meets the panel's plane: x stays at 0.6 because the ray runs
    // along +z, and z is the panel's own 5.
    EXPECT_NEAR(hits[0].worldPosition.x, 0.6f, 1e-4f);
    EXPECT_NEAR(hits[0].worldPosition.z, 5.0f, 1e-4f);
    EXPECT_TRUE(EventSystem::RaycastAll({800, 360}).empty());  // world (1.6, 0): beside the bar

    // This canvas sorts at 0 against the panel's 100 and still comes first, so the render mode
    // outranks the sorting order. The bar stays in the list, since the cast also returns what lies
    // underneath.
    Canvas* hud = MakeCanvas("Hud");
    Box(hud->gameObject(), "Hud", {0, 0}, {200, 200});
    hits = EventSystem::RaycastAll({700, 360});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Hud");
    EXPECT_EQ(hits[1].gameObject->name(), "Bar");
}

TEST_F(UiTest, IsPointerOverGameObjectFollowsEachPointer) {
    Canvas* canvas = MakeCanvas();
    Box(canvas->gameObject(), "Button", {0, 0}, {100, 100});
    EventSystem& events = ui.events();
    EXPECT_FALSE(events.IsPointerOverGameObject());  // the mouse has not been seen yet

    ui.MoveTo({640, 360});
    EXPECT_TRUE(events.IsPointerOverGameObject());
    // The button covers x 590 to 690 and y 310 to 410, so this point is off it.
    ui.MoveTo({10, 10});
    EXPECT_FALSE(events.IsPointerOverGameObject());

    // A finger is over the interface only while it touches.
    events.InjectPointerDown(3, {640, 360});
    ui.Step();
    EXPECT_TRUE(events.IsPointerOverGameObject(3));
    EXPECT_FALSE(events.IsPointerOverGameObject());  // the mouse is still over nothing
    events.InjectPointerUp(3, {640, 360});
    ui.Step();
    EXPECT_FALSE(events.IsPointerOverGameObject(3));
    // Lifting the finger drops its pointer record altogether, so the question above was asked
    // about an id that is no longer known.
    EXPECT_EQ(events.pointer(3), nullptr);
}

}  // namespace
}  // namespace qm::testing
