/*
 * Bridges the game's input to the widgets through two listeners. Pointer events are passed on as
 * they arrive, while the wheel, typed text, editing keys and stick are read from Input once a
 * frame and injected in that order. Both listeners look up the current EventSystem on each call,
 * so it may be replaced between frames; while there is none, the input is dropped for the
 * interface. The frame listener owns the stick's repeat state.
 */
#include "platform/window/InterfaceInput.h"

#include <cmath>
#include <optional>
#include <utility>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/EventSystem.h"

namespace qm {
namespace {

struct EditKey {
    KeyCode key;
    UiKey uiKey;
};
// The keyboard's keys for the interface, and a game controller's: the d-pad
// arrives as the arrow keys, its bottom face button presses, its right one leaves.
constexpr EditKey kEditKeys[] = {{KeyCode::Backspace, UiKey::Backspace},
                                 {KeyCode::Delete, UiKey::Delete},
                                 {KeyCode::LeftArrow, UiKey::Left},
                                 {KeyCode::RightArrow, UiKey::Right},
                                 {KeyCode::UpArrow, UiKey::Up},
                                 {KeyCode::DownArrow, UiKey::Down},
                                 {KeyCode::Home, UiKey::Home},
                                 {KeyCode::End, UiKey::End},
                                 {KeyCode::Return, UiKey::Return},
                                 {KeyCode::Escape, UiKey::Escape},
                                 {KeyCode::JoystickButton0, UiKey::Return},
                                 {KeyCode::JoystickButton1, UiKey::Escape}};

// The stick steps the focus like the arrows: once when pushed past half way,
// then again while held, first after a pause and then faster.
constexpr float kStickPush = 0.5f;
constexpr float kFirstRepeat = 0.4f;  // seconds
constexpr float kRepeat = 0.15f;      // seconds

// Turns a continuous stick position into separate focus steps. It must be called once a frame with
// the time passed, since the repeat delay counts down inside it.
class StickSteps {
public:
    std::optional<UiKey> Step(float x, float y, float seconds) {
        std::optional<UiKey> pushed;
        // The larger axis wins and a tie goes to x, so a diagonal push gives one direction instead
        // of two steps.
        if (std::fabs(x) >= std::fabs(y)) {
            if (x >= kStickPush) pushed = UiKey::Right;
            if (x <= -kStickPush) pushed = UiKey::Left;
        } else {
            if (y >= kStickPush) pushed = UiKey::Up;
            if (y <= -kStickPush) pushed = UiKey::Down;
        }
        // Back inside the threshold the direction is forgotten, so the next push steps at once.
        if (!pushed) {
            held_.reset();
            return std::nullopt;
        }
        // A new direction, even without passing through the centre, steps at once and restarts the
        // long pause.
        if (held_ != pushed) {
            held_ = pushed;
            wait_ = kFirstRepeat;
            return pushed;
        }
        wait_ -= seconds;
        if (wait_ > 0.0f) return std::nullopt;
        // Adding instead of assigning carries the overshoot over: if wait_ falls to -0.10 it
        // becomes 0.05, so uneven frames keep the average repeat rate.
        wait_ += kRepeat;
        return pushed;
    }

private:
    std::optional<UiKey> held_;
    float wait_ = 0.0f;
};

}  // namespace

void ConnectInputToInterface(InputSystem& input) {
    static_assert(Input::kMousePointerId == EventSystem::kMousePointerId,
                  "the mouse is one pointer for both");
    input.AddPointerListener([](const PointerEvent& e) {
        EventSystem* events = EventSystem::current();
        if (!events) return;
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                events->InjectPointerDown(e.pointerId, e.position);
                break;
            case PointerEvent::Kind::Move:
                events->InjectPointerMove(e.pointerId, e.position);
                break;
            case PointerEvent::Kind::Up:
                events->InjectPointerUp(e.pointerId, e.position);
                break;
        }
    });
    // Once a frame (the pointer listener list runs even without pointer events).
    input.AddFrameListener([stick = StickSteps{}]() mutable {
        // The early return also leaves the stick state as it was, so a repeat does not run down
        // while there is no interface.
        EventSystem* events = EventSystem::current();
        if (!events) return;
        const Vector2 wheel = Input::mouseScrollDelta();
        if (wheel.x != 0.0f || wheel.y != 0.0f) {
            const Vector3 p = Input::mousePosition();
            events->InjectScroll(Input::kMousePointerId, {p.x, p.y}, wheel);
        }
        if (!Input::inputString().empty()) events->InjectText(Input::inputString());
        for (const EditKey& k : kEditKeys) {
            if (Input::GetKeyDown(k.key)) events->InjectKey(k.uiKey);
        }
        // Tab stays out of the table because Shift changes its meaning: with either Shift held it
        // moves the focus backwards.
        if (Input::GetKeyDown(KeyCode::Tab)) {
            const bool back = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
            events->InjectKey(back ? UiKey::BackTab : UiKey::Tab);
        }
        // Unscaled time keeps the repeat running when the game's time scale is 0, as behind a
        // pause menu.
        if (std::optional<UiKey> step =
                stick.Step(Input::GetControllerAxis(ControllerAxis::LeftX),
                           Input::GetControllerAxis(ControllerAxis::LeftY), Time::unscaledDeltaTime()))
            events->InjectKey(*step);
    });
}

}  // namespace qm
