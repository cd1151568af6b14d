#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace qm {

/// The frame-time overlay, shown and hidden with F3: the last frame's time
/// and rate, a graph of the last kHistory frame times, the renderer's draw
/// calls and triangles and the engine's live objects, in a corner above
/// everything else. It never takes a press (none of its pictures is a hit
/// target) and reads only F3. Hidden, it draws nothing and measures nothing:
/// its one per-frame step is the F3 check.
class FrameStatsOverlay : public Component {
public:
    static constexpr int kHistory = 120;                 ///< frames the graph shows
    static constexpr float kGraphTopMs = 50.0f;          ///< a frame this long fills its bar
    static constexpr float kTargetMs = 1000.0f / 60.0f;  ///< the line drawn across the graph
    static constexpr int kSortingOrder = 32000;          ///< above every other canvas, the ad card's too

    /// Makes the overlay (hidden) on an object that survives scene loads, in
    /// the running engine's active scene; returns it.
    static FrameStatsOverlay* Install();

    /// A line of the game's own counts under the engine's (its live fighters,
    /// say); asked only while the overlay is shown. May be empty.
    std::function<std::string()> extraLine;

    bool shown() const;
    /// Shows or hides it; shown, the graph starts empty.
    void SetShown(bool shown);
    /// The frame times the graph holds, milliseconds, oldest first.
    std::vector<float> history() const;
    /// The counters' label, for tests.
    const Text* label() const { return label_.Get(); }

protected:
    void Update() override;

private:
    void Record(float milliseconds);
    void Redraw();

    Ref<GameObject> panel_;
    Ref<Text> label_;
    std::vector<Ref<Image>> bars_;  // oldest on the left
    std::array<float, kHistory> times_{};
    int count_ = 0;  // frames recorded, at most kHistory
    int next_ = 0;   // where the next one goes
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace qm
