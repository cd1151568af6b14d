#pragma once

#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace qm {

/// The autopilot's hands: the controls a person has, worked through the
/// engine's input injection (Input::Inject...), the same path the window's
/// devices take. The stick is a game controller's left stick, which the
/// on-screen joystick hands over to while no finger is on it; keys are the
/// keyboard's; presses on the interface are mouse clicks. Everything injected
/// takes effect at the start of the next frame, as a device's events do.
///
/// Only changes are injected: a stick held still, or nothing pressed, adds
/// nothing to a recording of the run.
class Controls {
public:
    /// Steps a stick direction is rounded to per axis: fine enough to aim a
    /// projectile within a degree, coarse enough that a steady hand is still.
    static constexpr float kStickSteps = 64.0f;

    /// Holds the stick at `direction` (x right, y up on screen; the world's
    /// +x and +z), each axis in [-1, 1], length at most 1; (0, 0) lets go.
    void Stick(Vector2 direction);
    /// Presses `key` now; it is let go at the next Release().
    void Tap(KeyCode key);
    /// Presses the mouse at `screenPoint` (pixels, origin bottom-left) now; it
    /// is let go at the next Release(), over the same point, so the interface
    /// sees a click.
    void Click(Vector2 screenPoint);
    /// Lets go of the keys and the mouse pressed since the last call: called
    /// once a frame, before anything is pressed in it.
    void Release();
    /// Lets go of everything, the stick included.
    void LetGo();

    /// The stick's direction as last held.
    Vector2 stick() const { return stick_; }

private:
    Vector2 stick_;
    std::vector<KeyCode> held_;
    bool mouseHeld_ = false;
    Vector2 mouseAt_;
};

}  // namespace qm
