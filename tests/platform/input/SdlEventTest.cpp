// Synthetic SDL events through the desktop back-end's event pump and frame loop.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiObjects.h"
#include "platform/window/DesktopLoop.h"
#include "platform/window/InterfaceInput.h"
#include "platform/window/Window.h"

namespace qm {
namespace {

// Runs each test against a hidden 400 by 300 window. The helpers push made-up events onto SDL's
// queue, and loop->RunOnce() drains that queue and steps a frame, so nothing is visible to Input
// until it has run.
class SdlEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        // Without a display the test is skipped, not failed. The skip leaves SetUp at once but
        // TearDown still runs, which is why the successful start is noted in videoStarted_.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
        videoStarted_ = true;
        WindowSettings settings;
        settings.width = 400;
        settings.height = 300;
        settings.visible = false;
        settings.vsync = false;
        std::string error;
        window = Window::Open(settings, error);
        ASSERT_TRUE(window) << error;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own start-up events
        engine = std::make_unique<Engine>();
        input = &engine->AddSystem<InputSystem>();
        engine->CreateScene("events");
        DesktopLoopSettings loopSettings;
        // A fixed length makes game time independent of the real clock. The focus test relies on
        // one frame being exactly 0.02.
        loopSettings.fixedFrameSeconds = 0.02f;
        loop = std::make_unique<DesktopLoop>(*engine, *window, nullptr, loopSettings);
    }
    void TearDown() override {
        // Taken down in reverse order of creation: the loop was built on the engine and the
        // window, so it must go first.
        loop.reset();
        engine.reset();
        window.reset();
        // SDL counts the starts of a subsystem, so this is called only to match a start that
        // succeeded.
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Fills in both the scancode, which names the physical key, and the sym, which depends on the
    // keyboard layout.
    void Key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = window->id();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        // SDL_PushEvent returns 1 when queued, 0 when filtered out and a negative number on error.
        // A failed ASSERT leaves only this helper; the test itself goes on.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // x and y are window points measured from the top-left corner, as SDL reports them.
    void MouseButton(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window->id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void WindowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window->id();
        e.window.event = static_cast<Uint8>(id);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    InputSystem* input = nullptr;
    std::unique_ptr<DesktopLoop> loop;

private:
    bool videoStarted_ = false;
};

TEST_F(SdlEventTest, KeysReachTheAxesByPhysicalPosition) {
    Key(SDL_SCANCODE_D, true);
    Key(SDL_SCANCODE_UP, true);
    ASSERT_TRUE(loop->RunOnce());
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    // D goes up and A goes down within the same frame. The axis flips straight from 1 to -1, and
    // the release of D still shows as an edge.
    Key(SDL_SCANCODE_D, false);
    Key(SDL_SCANCODE_A, true);
    ASSERT_TRUE(loop->RunOnce());
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
}

TEST_F(SdlEventTest, MouseReachesThePointerInPixelsFromTheBottomLeft) {
    std::vector<PointerEvent> received;
    input->AddPointerListener([&](const PointerEvent& e) { received.push_back(e); });
    MouseButton(true, 40, 100);
    ASSERT_TRUE(loop->RunOnce());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Pixels per window point: 1 on an ordinary display, 2 on one with double density. At scale 1
    // the click at (40, 100) in a window 300 high is expected at (40, 300 - 100) = (40, 200).
    const float scale =
        static_cast<float>(window->drawableHeight()) / static_cast<float>(window->heightPoints());
    const Vector3 expected{40.0f * scale, static_cast<float>(window->drawableHeight()) - 100.0f * scale,
                           0.0f};
    EXPECT_EQ(Input::mousePosition(), expected);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(received[0].pointerId, Input::kMousePointerId);
    MouseButton(false, 40, 100);
    ASSERT_TRUE(loop->RunOnce());
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].kind, PointerEvent::Kind::Up);
}

TEST_F(SdlEventTest, FingersBecomePointersWithTheirIds) {
    std::vector<PointerEvent> received;
    input->AddPointerListener([&](const PointerEvent& e) { received.push_back(e); });
    // SDL gives finger positions as shares of the window from 0 to 1, unlike the mouse. In a
    // drawable 400 wide, 0.75 must come out as pixel 300.
    for (auto [id, x] : {std::pair{11, 0.25f}, std::pair{12, 0.75f}}) {
        SDL_Event e{};
        e.type = SDL_FINGERDOWN;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = 0.5f;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    ASSERT_TRUE(loop->RunOnce());
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 12);
    EXPECT_FLOAT_EQ(Input::GetTouch(1).position.x, 0.75f * static_cast<float>(window->drawableWidth()));
    ASSERT_EQ(received.size(), 2u);
    // The pointer id is the finger's own id, so two fingers stay apart in the interface.
    EXPECT_EQ(received[0].pointerId, 11);
    EXPECT_EQ(received[1].pointerId, 12);
}

TEST_F(SdlEventTest, LosingFocusStopsTimeAndSoundUntilFocusReturns) {
    std::vector<bool> told;
    loop->AddPauseListener([&](bool paused) { told.push_back(paused); });
    Key(SDL_SCANCODE_W, true);
    ASSERT_TRUE(loop->RunOnce());
    ASSERT_TRUE(Input::GetKey(KeyCode::W));
    const double before = Time::timeAsDouble();
    // Taken after a normal frame, as the point from which the pause must not advance.
    const auto frames = Time::frameCount();

    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // A paused loop still returns true, so it goes on running and can notice the focus coming
    // back; it just steps no frames.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop->RunOnce());
    EXPECT_TRUE(loop->paused());
    EXPECT_EQ(Time::timeAsDouble(), before);
    EXPECT_EQ(Time::frameCount(), frames);
    // Three paused passes bring one notice only: listeners hear of changes, not of every pass.
    EXPECT_EQ(told, std::vector<bool>{true});

    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(loop->RunOnce());
    EXPECT_FALSE(loop->paused());
    EXPECT_EQ(Time::frameCount(), frames + 1);
    // Just one frame's worth of time is added. The time spent paused is not made up afterwards.
    EXPECT_NEAR(Time::timeAsDouble() - before, 0.02, 1e-6);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "a key held when focus left must not stay held";
}

TEST_F(SdlEventTest, AClickOnAButtonReachesItThroughTheInterface) {
    // Pointer events reach the interface only through this link, and the EventSystem added next
    // turns them into clicks.
    ConnectInputToInterface(*input);
    engine->AddSystem<EventSystem>();
    Scene* scene = engine->activeScene();
    Canvas* canvas = CreateOverlayCanvas(*scene, "Canvas", {400.0f, 300.0f}, 0.0f);
    RectTransform* rect = CreateUiObject(canvas->gameObject(), "Button", {100.0f, 50.0f});
    rect->SetAnchoredPosition({-100.0f, 50.0f});  // left of and above the centre
    rect->gameObject().AddComponent<Image>();
    int clicks = 0;
    rect->gameObject().AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // The button's centre in window points: the screen's origin is at the
    // bottom-left, the window's at the top-left.
    const Vector2 centre = rect->screenRect().center();
    const float scale =
        static_cast<float>(window->drawableHeight()) / static_cast<float>(window->heightPoints());
    // Undoes the conversion the loop makes, so the event lands on the button. At scale 1 and
    // height 300, a screen y of 200 becomes window y 300 - 200 = 100.
    const int x = static_cast<int>(centre.x / scale),
              y = static_cast<int>((static_cast<float>(window->drawableHeight()) - centre.y) / scale);
    // Press and release arrive in the same frame and must still count as one click.
    MouseButton(true, x, y);
    MouseButton(false, x, y);
    ASSERT_TRUE(loop->RunOnce());
    EXPECT_EQ(clicks, 1);
    // The button is 100 wide, so its edge is 50 from the centre and a click 200 to the right
    // misses it. The count therefore stays at 1.
    MouseButton(true, x + 200, y);  // beside the button
    MouseButton(false, x + 200, y);
    ASSERT_TRUE(loop->RunOnce());
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlEventTest, ClosingTheWindowEndsTheLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    // The return value tells the caller to stop, and the engine carries the same request for code
    // that only sees the engine.
    EXPECT_FALSE(loop->RunOnce());
    EXPECT_TRUE(engine->quitRequested());
}

// SetUp makes a new engine for each test, so the frame count starts from zero and matches the
// loop's own count of frames.
TEST_F(SdlEventTest, RunStopsAfterTheFramesAsked) {
    loop->Run(5);
    EXPECT_EQ(loop->framesStepped(), 5);
    EXPECT_EQ(Time::frameCount(), 5);
}

}  // namespace
}  // namespace qm
