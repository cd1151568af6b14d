#include "platform/input/InputSystem.h"

namespace qm {

// A new world starts with nothing held: keys pressed for an earlier engine
// (an earlier test, the previous run of a tool) must not leak into this one.
InputSystem::InputSystem() { Input::Reset(); }
InputSystem::~InputSystem() = default;

void InputSystem::OnInput() {
    Input::BeginFrame();
    if (!listeners_.empty()) {
        // Copied: a listener may inject input (a simulated click) without
        // invalidating the walk.
        const std::vector<PointerEvent> events = Input::pointerEvents();
        for (const PointerEvent& event : events) {
            for (const PointerListener& listener : listeners_) listener(event);
        }
    }
    for (const auto& listener : frameListeners_) listener();
}

}  // namespace qm
