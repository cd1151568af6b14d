#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/window/SdlEventPump.h"

namespace qm {

class Engine;
class RenderSystem;
class Window;

struct DesktopLoopSettings {
    /// Longest frame the game is told about, seconds: a stall (a debugger, a
    /// dragged window) does not become one huge step.
    float maxFrameSeconds = 0.1f;
    /// When above 0, every frame covers exactly this time and the loop does not
    /// wait for the clock (reproducible automated runs such as screenshots).
    float fixedFrameSeconds = 0.0f;
    /// Frames per second at most when the driver gives no vsync; 0: no cap.
    int frameCapHz = 60;
    /// Stop time and sound while the window is not focused.
    bool pauseOnFocusLoss = true;
    /// When set, each frame covers the time it gives (a replay steps every
    /// frame with its recorded time), paced to the frame cap as usual.
    std::function<float()> frameSeconds;
};

/// The SDL/GL back-end's frame loop: pumps window and input events, steps
/// the engine with the measured frame time (clamped), presents the frame and
/// paces to vsync or the frame cap. While the window is unfocused the game
/// is paused: the engine is not stepped (time stands still), pause listeners
/// (sound) are told, and exposed windows are redrawn from the paused world.
class DesktopLoop {
public:
    DesktopLoop(Engine& engine, Window& window, RenderSystem* renderer, DesktopLoopSettings settings = {});
    ~DesktopLoop();

    /// One pass; false once the game should end (quit requested or window closed).
    bool RunOnce();
    /// Runs until the end, or until `frames` engine frames have been stepped.
    void Run(std::optional<int> frames = std::nullopt);

    bool paused() const { return paused_; }
    std::int64_t framesStepped() const { return framesStepped_; }
    /// Called at the start of every pass, before the window's events are
    /// read: what it pushes into SDL's queue is this frame's input.
    void AddFrameStartListener(std::function<void()> listener) {
        frameStartListeners_.push_back(std::move(listener));
    }
    /// Told true when the game pauses and false when it resumes.
    void AddPauseListener(std::function<void(bool)> listener) {
        pauseListeners_.push_back(std::move(listener));
    }

private:
    void SetPaused(bool paused);
    void Pace(std::uint64_t frameStart);

    Engine& engine_;
    Window& window_;
    RenderSystem* renderer_;
    DesktopLoopSettings settings_;
    SdlEventPump pump_;
    bool paused_ = false;
    std::uint64_t lastCounter_ = 0;
    std::int64_t framesStepped_ = 0;
    std::vector<std::function<void(bool)>> pauseListeners_;
    std::vector<std::function<void()>> frameStartListeners_;
};

}  // namespace qm
