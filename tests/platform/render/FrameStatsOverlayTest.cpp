// The frame-time overlay: F3 shows and hides it, it counts frames only
// while shown, and the presses under it still reach the game.

#include "GlWorld.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiObjects.h"
#include "platform/ui/testing/UiDriver.h"
#include "platform/window/FrameStatsOverlay.h"

namespace qm {
namespace {

// Runs the frame-time overlay on a real 640 by 360 window and checks its state and its pixels.
// SetUp installs it over a camera that clears to white, so whatever darkens its box was drawn by
// the overlay. The tests drive it with injected F3 presses and stepped frames, then read back its
// history, label and coverage. A full-screen button laid beneath it shows whether taps pass
// through.
class FrameStatsOverlayTest : public testing::GlWorld {
protected:
    FrameStatsOverlayTest() : GlWorld(640, 360) {}

    void SetUp() override {
        GlWorld::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so without
        // this check the code below would go on with a null scene.
        if (IsSkipped() || HasFatalFailure()) return;
        Input::Reset();
        Create("Camera")->AddComponent<Camera>()->SetBackgroundColor(Color::white());
        overlay = FrameStatsOverlay::Install();
        ASSERT_NE(overlay, nullptr);
    }
    void TearDown() override {
        GlWorld::TearDown();
        Input::Reset();
    }
    // Takes two frames: the first sees the key down, the second sees it up, so that the next call
    // counts as a new press.
    void PressF3() {
        Input::InjectKey(KeyCode::F3, true);
        Frame();
        Input::InjectKey(KeyCode::F3, false);
        Frame();
    }
    Rect Box() const {
        return overlay->transform()
            .Find("FrameStatsPanel/Box")
            ->gameObject()
            .GetComponent<RectTransform>()
            ->screenRect();
    }
    // Pixels of the overlay's box that are not the white background.
    int Covered(const Bitmap& picture) const {
        const Rect box = Box();
        int covered = 0;
        // Leaves out a one-pixel rim, where the box's edge may cover a pixel only partly.
        for (int y = static_cast<int>(box.yMin()) + 1; y < static_cast<int>(box.yMax()) - 1; ++y) {
            for (int x = static_cast<int>(box.xMin()) + 1; x < static_cast<int>(box.xMax()) - 1; ++x) {
                // Screen y grows upwards while picture rows run downwards, so y = 0 reads row 359
                // of a 360-row picture.
                const Color c = picture.GetPixel(x, picture.height - 1 - y);
                // White sums to 3.0; a sum under 2.7 counts as covered, and the comparison adds 0
                // or 1.
                covered += c.r + c.g + c.b < 2.7f;
            }
        }
        return covered;
    }

    FrameStatsOverlay* overlay = nullptr;
};

TEST_F(FrameStatsOverlayTest, F3ShowsItAndF3HidesItAgain) {
    const Rect box = Box();
    ASSERT_GT(box.width * box.height, 1000.0f);
    // The same one-pixel inset on each side as in Covered, so the two numbers can be compared.
    const int area = static_cast<int>((box.width - 2) * (box.height - 2));
    EXPECT_FALSE(overlay->shown());
    EXPECT_EQ(Covered(Frame()), 0) << "hidden at the start";
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(overlay->history().empty()) << "nothing is measured while hidden";

    PressF3();
    EXPECT_TRUE(overlay->shown());
    // Must step enough frames to fill kHistory; if that constant grows past this run, the size
    // check below fails.
    for (int i = 0; i < 130; ++i) Frame();
    EXPECT_GT(Covered(Frame()), area * 9 / 10) << "the panel covers its corner";
    EXPECT_EQ(static_cast<int>(overlay->history().size()), FrameStatsOverlay::kHistory)
        << "the graph is full";
    for (float ms : overlay->history()) EXPECT_GT(ms, 0.0f);
    const std::string counters = overlay->label()->text();
    for (const char* shown : {" ms", " fps", " draw calls", " triangles", " objects"})
        EXPECT_NE(counters.find(shown), std::string::npos) << shown << " in:\n" << counters;

    PressF3();
    EXPECT_FALSE(overlay->shown());
    EXPECT_EQ(Covered(Frame()), 0) << "gone again";
    PressF3();
    // PressF3 itself steps two frames, so a few new samples are allowed, but far fewer than the
    // full graph had.
    EXPECT_LE(overlay->history().size(), 3u) << "shown again, the graph starts over";
}

TEST_F(FrameStatsOverlayTest, ThePressesUnderItStillReachTheGame) {
    Canvas* canvas = CreateOverlayCanvas(*scene, "Game", {640.0f, 360.0f}, 0.5f);
    RectTransform* rect = CreateUiObject(canvas->gameObject(), "Underneath", {640.0f, 360.0f});
    // Fills the whole canvas, so the button lies under the overlay's box wherever that box is.
    rect->StretchToParent();
    auto* button = rect->gameObject().AddComponent<Button>();
    button->SetTargetGraphic(rect->gameObject().AddComponent<Image>());
    int presses = 0;
    button->onClick.AddListener([&presses] { ++presses; });
    testing::UiDriver ui(*engine);

    PressF3();
    ASSERT_TRUE(overlay->shown());
    ui.Tap(Box().center());
    EXPECT_EQ(presses, 1);
    overlay->extraLine = [] { return std::string("7 fighters"); };
    // The label picks up the extra line when a frame is stepped, not when the callback is
    // assigned.
    Frame();
    EXPECT_NE(overlay->label()->text().find("7 fighters"), std::string::npos);
}

}  // namespace
}  // namespace qm
