/*
 * Checks where UI rectangles land on the screen. Each test builds a small canvas tree, sets
 * anchors, pivots, sizes or layout options, and compares the resulting rectangles with numbers
 * worked out by hand. Canvas units are multiplied by the scaler's factor to give pixels, and y
 * grows upwards from the bottom of the screen. Positions are read right after a change, with no
 * refresh call in between, so the tests also require that queries reflect the current state. The
 * later tests turn screen points back into local ones, place a panel in the world and stack
 * children in layout groups.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransformUtility.h"

namespace qm::testing {
namespace {

// The tolerance is a thousandth of a pixel, because scaling and anchoring are done in floating
// point and exact equality would be too strict.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// One row describes an element directly under an overlay canvas, together with the window it is
// seen in. Positions and sizes are in canvas units and only the expected rectangle is in pixels.
struct LayoutCase {
    const char* name;
    // 0 scales by width alone, 1 by height alone, and values between blend the two. It only
    // matters when the window's shape differs from the reference: at 1920×720, 0 gives a factor of
    // 1.5 and 1 gives a factor of 1.
    float match;  // canvas scaler's width/height match, reference 1280×720
    int screenWidth;
    int screenHeight;
    // Anchors are fractions of the parent, with (0, 0) at the lower left and (1, 1) at the upper
    // right. Equal minimum and maximum pin the element to a point, while different ones stretch it
    // with the parent.
    Vector2 anchorMin;
    Vector2 anchorMax;
    // The pivot is the point of the element, as a fraction of its own size, that anchoredPosition
    // places. For the joystick row, 150 with a pivot of 0.5 and a size of 200 puts the left edge
    // at 150 - 100 = 50.
    Vector2 pivot;
    Vector2 anchoredPosition;
    // This is added to the span between the anchors, so it is the plain size when they coincide.
    // The top bar spans the full 1280 and has -40 here, which leaves a width of 1240 with 20 free
    // on each side.
    Vector2 sizeDelta;
    // x and y give the lower-left corner, so a bar 80 high at the top of a 720 screen starts at y
    // = 640.
    Rect expected;  // screen pixels
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase. Failures then show the row's name instead of a dump of its bytes.
void PrintTo(const LayoutCase& row, std::ostream* out) { *out << row.name; }

class LayoutTable : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

// Take TopRightHalfSizeScreen: 640 / 1280 gives a factor of 0.5, so the offset of -20 becomes -10
// and the size 100×50 becomes 50×25. The upper-right corner lies at (630, 350), which puts the
// lower-left one at (580, 325). WideWindowMatchWidth goes the other way with 1.5: 1920 - 30 - 150
// = 1740 and 720 - 30 - 75 = 615.
TEST_P(LayoutTable, ScreenRectFollowsAnchorsPivotAndScaler) {
    const LayoutCase& c = GetParam();
    Screen::SetSize(c.screenWidth, c.screenHeight);
    Canvas* canvas = CreateOverlayCanvas(*world.scene, "Canvas", {1280.0f, 720.0f}, c.match);
    RectTransform* rect = CreateUiObject(canvas->gameObject(), "Element");
    // Anchors, pivot, position and size are all given explicitly, so a row does not depend on the
    // defaults CreateUiObject leaves behind.
    rect->SetAnchors(c.anchorMin, c.anchorMax);
    rect->SetPivot(c.pivot);
    rect->SetAnchoredPosition(c.anchoredPosition);
    rect->SetSizeDelta(c.sizeDelta);
    ExpectRect(rect->screenRect(), c.expected);
}

// A phone layout authored at 1280×720, seen at its own size, at double
// density, on a taller and on a wider window.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutTable,
                         ::testing::Values(LayoutCase{"CentredAtReference",
                                                      0.5f,
                                                      1280,
                                                      720,
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {200, 100},
                                                      {540, 310, 200, 100}},
                                           LayoutCase{"CentredAtDoubleDensity",
                                                      0.5f,
                                                      2560,
                                                      1440,
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {200, 100},
                                                      {1080, 620, 400, 200}},
                                           LayoutCase{"JoystickBottomLeft",
                                                      0.5f,
                                                      1280,
                                                      720,
                                                      {0, 0},
                                                      {0, 0},
                                                      {0.5f, 0.5f},
                                                      {150, 150},
                                                      {200, 200},
                                                      {50, 50, 200, 200}},
                                           LayoutCase{"JoystickBottomLeftDoubleDensity",
                                                      0.5f,
                                                      2560,
                                                      1440,
                                                      {0, 0},
                                                      {0, 0},
                                                      {0.5f, 0.5f},
                                                      {150, 150},
                                                      {200, 200},
                                                      {100, 100, 400, 400}},
                                           LayoutCase{"TopRightCornerPivot",
                                                      0.5f,
                                                      1280,
                                                      720,
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {-20, -20},
                                                      {100, 50},
                                                      {1160, 650, 100, 50}},
                                           LayoutCase{"TopRightHalfSizeScreen",
                                                      0.0f,
                                                      640,
                                                      360,
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {-20, -20},
                                                      {100, 50},
                                                      {580, 325, 50, 25}},
                                           LayoutCase{"TopBarStretchedAcross",
                                                      0.5f,
                                                      1280,
                                                      720,
                                                      {0, 1},
                                                      {1, 1},
                                                      {0.5f, 1},
                                                      {0, 0},
                                                      {-40, 80},
                                                      {20, 640, 1240, 80}},
                                           LayoutCase{"TopBarStretchedDoubleDensity",
                                                      0.5f,
                                                      2560,
                                                      1440,
                                                      {0, 1},
                                                      {1, 1},
                                                      {0.5f, 1},
                                                      {0, 0},
                                                      {-40, 80},
                                                      {40, 1280, 2480, 160}},
                                           LayoutCase{"WideWindowMatchHeight",
                                                      1.0f,
                                                      1920,
                                                      720,
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {-20, -20},
                                                      {100, 50},
                                                      {1800, 650, 100, 50}},
                                           LayoutCase{"WideWindowMatchWidth",
                                                      0.0f,
                                                      1920,
                                                      720,
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {-20, -20},
                                                      {100, 50},
                                                      {1740, 615, 150, 75}},
                                           LayoutCase{"TallWindowStaysCentred",
                                                      0.0f,
                                                      1280,
                                                      1024,
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {200, 100},
                                                      {540, 462, 200, 100}}),
                         [](const ::testing::TestParamInfo<LayoutCase>& row) {
                             // The name becomes part of the test's name, so each row needs a
                             // unique one made of letters, digits or underscores only.
                             return std::string(row.param.name);
                         });

// The blend multiplies powers of the two ratios instead of averaging them. For 2560×360 the ratios
// are 2 and 0.5, and with an even match √2 × √0.5 = 1, where a plain average would give 1.25.
TEST(CanvasScalerTest, BlendsWidthAndHeightGeometrically) {
    CanvasScaler scaler({1280.0f, 720.0f}, 0.5f);
    // Twice as wide and half as tall cancel out with an even match.
    EXPECT_NEAR(scaler.ScaleFactorFor({2560.0f, 360.0f}), 1.0f, 1e-5f);
    EXPECT_NEAR(scaler.ScaleFactorFor({2560.0f, 1440.0f}), 2.0f, 1e-5f);
    scaler.SetMatchWidthOrHeight(7.0f);  // clamped to 1: height decides
    // With height deciding, the width ratio of 2 drops out and 360 / 720 = 0.5 remains.
    EXPECT_NEAR(scaler.ScaleFactorFor({2560.0f, 360.0f}), 0.5f, 1e-5f);
    // In this mode neither the reference size nor the match counts, so the same window now gives
    // 1.
    scaler.SetScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor({2560.0f, 360.0f}), 1.0f);
}

// The panel is centred, so its left edge is (1280 - 400) / 2 = 440 and its top 210 + 300 = 510.
// The corner's own upper-left pivot sits 10 right of and 10 below that, at (450, 500), and its
// height of 50 brings the lower edge to 450.
TEST_F(UiTest, NestedElementsAndScaleComposeThroughParents) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = CreateUiObject(canvas->gameObject(), "Panel", {400, 300});
    RectTransform* corner = CreateUiObject(panel->gameObject(), "Corner", {50, 50});
    corner->SetAnchors({0, 1}, {0, 1});
    corner->SetPivot({0, 1});
    corner->SetAnchoredPosition({10, -10});
    ExpectRect(panel->screenRect(), {440, 210, 400, 300});
    ExpectRect(corner->screenRect(), {450, 450, 50, 50});

    // The panel grown 2× around its centre carries its corner along.
    panel->transform().SetLocalScale({2, 2, 1});
    ExpectRect(panel->screenRect(), {240, 60, 800, 600});
    // The offset of 10 and the size of 50 are doubled too. The panel's upper left is now (240,
    // 660), so the corner starts at 240 + 20 = 260 and its lower edge is 660 - 20 - 100 = 540.
    ExpectRect(corner->screenRect(), {260, 540, 100, 100});

    // A window resize is seen by the next query, without any refresh call.
    Screen::SetSize(2560, 1440);
    // The window's factor of 2 multiplies the panel's own scale of 2, so 400 units become 1600
    // pixels.
    ExpectRect(panel->screenRect(), {480, 120, 1600, 1200});
}

TEST_F(UiTest, StretchInsetsAndOffsetsAgree) {
    Canvas* canvas = MakeCanvas();
    RectTransform* fill = CreateUiObject(canvas->gameObject(), "Fill");
    // An off-centre pivot makes the test meaningful: the insets must come out the same wherever
    // the pivot lies, although the anchored position behind them depends on it.
    fill->SetPivot({0.2f, 0.7f});
    // The insets are given in the order left, bottom, right, top. The width is 1280 - 10 - 30 =
    // 1240 and the height 720 - 20 - 40 = 660.
    fill->StretchToParent(10, 20, 30, 40);
    ExpectRect(fill->screenRect(), {10, 20, 1240, 660});
    EXPECT_NEAR(fill->offsetMin().x, 10.0f, 1e-4f);
    EXPECT_NEAR(fill->offsetMin().y, 20.0f, 1e-4f);
    // Offsets are measured from the anchors towards positive x and y, so insets from the right and
    // top edges come back negative.
    EXPECT_NEAR(fill->offsetMax().x, -30.0f, 1e-4f);
    EXPECT_NEAR(fill->offsetMax().y, -40.0f, 1e-4f);
    // The anchors still span the parent's width, so the call has to set the resulting width to 600
    // and not merely store 600 as the size delta.
    fill->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600.0f);
    EXPECT_NEAR(fill->rect().width, 600.0f, 1e-3f);
}

struct LocalPointCase {
    Vector2 screen;
    Vector2 local;
};

// The joystick's background: pivot at the centre, 200×200 canvas units,
// centred at (150, 150) on a 1280×720 screen.
TEST_F(UiTest, ScreenPointToLocalPointMeasuresFromTheCentreEvenOutside) {
    Canvas* canvas = MakeCanvas();
    RectTransform* pad = CreateUiObject(canvas->gameObject(), "Pad", {200, 200});
    pad->SetAnchors({0, 0}, {0, 0});
    pad->SetAnchoredPosition({150, 150});
    const LocalPointCase cases[] = {
        {{150, 150}, {0, 0}},      // the centre
        {{250, 150}, {100, 0}},    // the right edge: 2x/width = 1
        {{50, 250}, {-100, 100}},  // the upper-left corner
        {{400, 500}, {250, 350}},  // far outside: still converted
        {{-30, 0}, {-180, -150}},  // off the screen
    };
    for (const LocalPointCase& c : cases) {
        // The start value matches no row, so a call that returned true without writing its result
        // would be noticed.
        Vector2 local{999, 999};
        EXPECT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*pad, c.screen, nullptr, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-3f) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(local.y, c.local.y, 1e-3f) << c.screen.x << "," << c.screen.y;
    }
    // A point exactly on the right edge counts as inside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*pad, {250, 150}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*pad, {400, 500}));

    // At double density the same finger position is the same local point.
    Screen::SetSize(2560, 1440);
    // The factor is 2 here, so (500, 300) corresponds to (250, 150) in canvas units, which is 100
    // right of the centre and level with it.
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*pad, {500, 300}, nullptr, local));
    EXPECT_NEAR(local.x, 100.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
}

// The canvas's object gets neither a RectTransform nor a scaler, so its child is laid out against
// the screen itself at a factor of 1: (1280 - 200) / 2 = 540 and (720 - 100) / 2 = 310.
TEST_F(UiTest, CanvasWithoutItsOwnRectTransformStillCoversTheScreen) {
    GameObject* bare = world.Create("Bare");
    bare->AddComponent<Canvas>();
    RectTransform* rect = CreateUiObject(*bare, "Element", {200, 100});
    ExpectRect(rect->screenRect(), {540, 310, 200, 100});
}

// Without a canvas above it nothing relates the element to the screen. The conversion reports
// false and the rectangle is empty, so callers must check the result before they use the point.
TEST_F(UiTest, ElementOutsideAnyCanvasConvertsNothing) {
    GameObject* loose = world.Create("Loose");
    RectTransform* rect = loose->AddComponent<RectTransform>();
    Vector2 local;
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {10, 10}, nullptr, local));
    EXPECT_EQ(rect->screenRect(), Rect{});
}

// In a world-space canvas, sizes are world units. The 2×1 panel centred on (0, 2, 5) covers x from
// -1 to 1 and y from 1.5 to 2.5. The bar's insets of 0.5 and 0.25 leave x from -0.5 to 0.5 and y
// from 1.75 to 2.25.
TEST_F(UiTest, WorldSpacePanelLiesOnItsTransform) {
    GameObject* cameraObject = world.Create("Camera");
    auto* camera = cameraObject->AddComponent<StraightCamera>();
    GameObject* panel = world.Create("Overhead");
    panel->transform().SetPosition({0, 2, 5});
    RectTransform* panelRect = panel->AddComponent<RectTransform>();
    panelRect->SetSizeDelta({2, 1});
    Canvas* canvas = panel->AddComponent<Canvas>(Canvas::RenderMode::WorldSpace);
    canvas->SetWorldCamera(camera);
    RectTransform* bar = CreateUiObject(*panel, "Bar");
    bar->StretchToParent(0.5f, 0.25f, 0.5f, 0.25f);

    auto corners = bar->GetWorldCorners();
    // Corner 0 is the lower left and corner 2 the upper right, the opposite ends of the diagonal,
    // so the two together fix the whole rectangle.
    EXPECT_NEAR(corners[0].x, -0.5f, 1e-4f);
    EXPECT_NEAR(corners[0].y, 1.75f, 1e-4f);
    EXPECT_NEAR(corners[2].x, 0.5f, 1e-4f);
    EXPECT_NEAR(corners[2].y, 2.25f, 1e-4f);
    EXPECT_NEAR(corners[2].z, 5.0f, 1e-4f);
    EXPECT_EQ(bar->screenRect(), Rect{});  // world panels have no fixed screen rectangle

    // The pixel looking at world (0.25, 2) meets the bar a quarter to the right of its centre.
    Vector2 local;
    // The pixel is turned into a ray from the camera and met with the panel's plane, so a
    // world-space canvas needs the camera passed in where the overlay tests pass nullptr. The
    // answer is again measured from the bar's centre, in world units.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*bar, {665, 560}, camera, local));
    EXPECT_NEAR(local.x, 0.25f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);

    // Turned edge-on to the camera, the panel's plane is not met.
    panel->transform().SetEulerAngles({0, 90, 0});
    // The ray now runs along the plane instead of crossing it, so there is no single point to
    // return.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*bar, {665, 560}, camera, local));
    // Behind the camera, neither.
    panel->transform().SetEulerAngles({0, 0, 0});
    // The rotation is undone first, so that the position behind the camera is the only reason left
    // for the refusal.
    panel->transform().SetPosition({0, 2, -20});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*bar, {640, 560}, camera, local));
}

// Shared base for the layout group tests. It keeps the group and its entries so that a test can
// change the layout or hide an entry and then read the new places.
struct GroupFixture : UiTest {
    RectTransform* group = nullptr;
    std::vector<RectTransform*> items;

    // The group's lower-left corner is put at the screen's origin, so pixel expectations double as
    // coordinates inside the group. Entries are created in the order of the sizes, and that order
    // is also their order in the stack: items[0] comes first.
    template <class Group>
    Group* Build(Vector2 groupSize, std::vector<Vector2> sizes) {
        Canvas* canvas = MakeCanvas();
        group = CreateUiObject(canvas->gameObject(), "Group", groupSize);
        group->SetAnchors({0, 0}, {0, 0});
        group->SetPivot({0, 0});
        auto* layout = group->gameObject().AddComponent<Group>();
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            items.push_back(CreateUiObject(group->gameObject(), "Item" + std::to_string(i), sizes[i]));
        }
        return layout;
    }
};

using LayoutGroupTest = GroupFixture;

TEST_F(LayoutGroupTest, VerticalStacksFromTheTopWithPaddingAndSpacing) {
    auto* layout = Build<VerticalLayoutGroup>({200, 400}, {{100, 50}, {80, 30}, {120, 40}});
    // The padding order is left, right, top, bottom. Stacking starts at 400 - 5 = 395, so the
    // first entry's lower edge is 395 - 50 = 345, the second's 345 - 4 - 30 = 311 and the third's
    // 311 - 4 - 40 = 267.
    layout->SetPadding({10, 20, 5, 0});
    layout->SetSpacing(4);
    ExpectRect(items[0]->screenRect(), {10, 345, 100, 50});
    ExpectRect(items[1]->screenRect(), {10, 311, 80, 30});
    ExpectRect(items[2]->screenRect(), {10, 267, 120, 40});

    // Centred alignment and full control of the width.
    layout->SetChildAlignment(TextAnchor::UpperCenter);
    // The padding leaves 200 - 10 - 20 = 170 across. Centring an entry of width 80 in it adds (170
    // - 80) / 2 = 45 to the left padding of 10.
    ExpectRect(items[1]->screenRect(), {55, 311, 80, 30});
    layout->SetChildControlSize(true, false);
    layout->SetChildForceExpand(true, false);
    ExpectRect(items[1]->screenRect(), {10, 311, 170, 30});

    // A hidden entry takes no place.
    items[0]->gameObject().SetActive(false);
    ExpectRect(items[1]->screenRect(), {10, 365, 170, 30});
}

TEST_F(LayoutGroupTest, HorizontalSharesSpareRoomWhenExpanding) {
    auto* layout = Build<HorizontalLayoutGroup>({300, 100}, {{50, 40}, {50, 60}});
    layout->SetChildAlignment(TextAnchor::MiddleLeft);
    // Middle alignment centres each entry by its own height: (100 - 40) / 2 = 30 here and (100 -
    // 60) / 2 = 20 for the next.
    ExpectRect(items[0]->screenRect(), {0, 30, 50, 40});
    ExpectRect(items[1]->screenRect(), {50, 20, 50, 60});
    // The entries use 100 of 300, and the spare 200 is shared equally, which adds 100 to each 50.
    layout->SetChildForceExpand(true, false);  // slots of 150, children keep their size at the slot's left
    ExpectRect(items[1]->screenRect(), {150, 20, 50, 60});
    layout->SetChildControlSize(true, true);
    layout->SetChildForceExpand(true, true);
    // With control switched on as well, the entry fills its slot of 150 and the full height of
    // 100.
    ExpectRect(items[1]->screenRect(), {150, 0, 150, 100});
}

TEST_F(LayoutGroupTest, FitToContentGrowsWithEntries) {
    auto* layout = Build<VerticalLayoutGroup>({200, 10}, {{200, 50}, {200, 50}, {200, 50}});
    layout->SetSpacing(10);
    layout->SetFitToContent(false, true);
    // The group's own height of 10 is replaced by what its entries need: 3 × 50 plus two gaps of
    // 10 makes 170. With one hidden, 2 × 50 plus one gap makes 110.
    EXPECT_NEAR(group->rect().height, 170.0f, 1e-3f);
    items[2]->gameObject().SetActive(false);
    EXPECT_NEAR(group->rect().height, 110.0f, 1e-3f);
}

}  // namespace
}  // namespace qm::testing
