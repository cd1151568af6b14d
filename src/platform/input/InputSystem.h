#pragma once

#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace qm {

/// The input phase of the frame: latches the events queued since the last
/// frame, then hands this frame's pointer events to every pointer listener
/// (the interface's event system), in arrival order.
class InputSystem : public EngineSystem {
public:
    using PointerListener = std::function<void(const PointerEvent&)>;

    InputSystem();
    ~InputSystem() override;

    void OnInput() override;
    /// Adds a receiver of pointer events; it lives as long as this system.
    void AddPointerListener(PointerListener listener) { listeners_.push_back(std::move(listener)); }
    /// Adds a step run once every input phase, after the pointer events.
    void AddFrameListener(std::function<void()> listener) { frameListeners_.push_back(std::move(listener)); }

private:
    std::vector<PointerListener> listeners_;
    std::vector<std::function<void()>> frameListeners_;
};

}  // namespace qm
