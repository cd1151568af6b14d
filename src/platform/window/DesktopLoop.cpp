/*
 * Drives the game one pass at a time: frame-start listeners run first, then the pump drains SDL's
 * queue, and its report decides whether to quit, pause or step the engine. A paused pass sleeps
 * and returns early, leaving the engine, the frame count and the pacing untouched. A running pass
 * takes its frame time from a callback, a fixed value or the clock, then steps, swaps and waits
 * out what is left of the frame.
 */
#include "platform/window/DesktopLoop.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/Window.h"

namespace qm {
namespace {
constexpr Uint32 kPausedPollMilliseconds = 20;
}  // namespace

// The engine and window are held by reference and must outlive the loop; a null renderer means no
// redraw while paused.
DesktopLoop::DesktopLoop(Engine& engine, Window& window, RenderSystem* renderer, DesktopLoopSettings settings)
    : engine_(engine), window_(window), renderer_(renderer), settings_(settings), pump_(window) {}

DesktopLoop::~DesktopLoop() = default;

void DesktopLoop::SetPaused(bool paused) {
    // Repeated focus events stop here, so listeners hear real changes only.
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        // Keys held while focus leaves are released elsewhere; without this
        // the fighter would keep walking when the player comes back.
        Input::InjectReleaseAll();
        Log::Info("Window lost focus: the game is paused");
    } else {
        Log::Info("Window focused: the game resumes");
    }
    for (auto& listener : pauseListeners_) listener(paused);
}

bool DesktopLoop::RunOnce() {
    const std::uint64_t frameStart = SDL_GetPerformanceCounter();
    for (auto& listener : frameStartListeners_) listener();
    const WindowEvents events = pump_.Pump();
    if (events.quit) engine_.Quit();
    if (engine_.quitRequested()) return false;
    if (settings_.pauseOnFocusLoss) {
        if (events.focusLost) SetPaused(true);
        if (events.focusGained) SetPaused(false);
    }

    if (paused_) {
        if ((events.exposed || events.resized) && renderer_) {
            renderer_->RenderFrame();
            window_.SwapBuffers();
        }
        // Doze instead of spinning (SDL_WaitEventTimeout would take the event
        // off the queue before the pump sees it); the clock restarts on
        // resume so the pause is not counted as frame time.
        SDL_Delay(kPausedPollMilliseconds);
        lastCounter_ = 0;
        return true;
    }

    float dt = settings_.frameSeconds ? settings_.frameSeconds() : settings_.fixedFrameSeconds;
    if (dt <= 0.0f && !settings_.frameSeconds) {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        // Zero marks the first frame, or the first after a pause: there is nothing to measure
        // from, so it gets 1/60 s.
        dt = lastCounter_ == 0 ? 1.0f / 60.0f
                               : static_cast<float>(static_cast<double>(now - lastCounter_) /
                                                    static_cast<double>(SDL_GetPerformanceFrequency()));
        lastCounter_ = now;
        dt = std::clamp(dt, 0.0f, settings_.maxFrameSeconds);
    }
    engine_.Step(dt);
    ++framesStepped_;
    window_.SwapBuffers();
    if (settings_.fixedFrameSeconds <= 0.0f) Pace(frameStart);
    return !engine_.quitRequested();
}

// With a 60 Hz cap the budget is 16.67 ms; after 6 ms of work the remaining 10.67 ms becomes a 10
// ms delay, since the cast drops the fraction.
void DesktopLoop::Pace(std::uint64_t frameStart) {
    if (window_.vsync() || settings_.frameCapHz <= 0) return;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double budget = 1.0 / settings_.frameCapHz;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
}

// Paused passes do not count toward `frames`, and the count spans the loop's life: once 10 frames
// are stepped, Run(10) returns at once.
void DesktopLoop::Run(std::optional<int> frames) {
    while (!frames || framesStepped_ < *frames) {
        if (!RunOnce()) break;
    }
}

}  // namespace qm
