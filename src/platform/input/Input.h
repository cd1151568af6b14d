#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace qm {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen, as seen in the current frame.
struct Touch {
    int fingerId = 0;
    Vector2 position;       ///< screen pixels, origin at the bottom-left corner
    Vector2 deltaPosition;  ///< pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

/// A pointer press, move or release for the interface: the mouse has id
/// Input::kMousePointerId, fingers keep their own ids.
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    int pointerId = 0;
    Vector2 position;  ///< screen pixels, origin at the bottom-left corner
};

/// Game-controller axes the game reads through the "Horizontal"/"Vertical" axes.
enum class ControllerAxis { LeftX, LeftY };

/// What the player does with keyboard, mouse, touch screen and game
/// controller, as the game reads it frame by frame.
///
/// Devices (or tests) inject events at any time; they are queued and take
/// effect together at the start of the next frame (the engine's input phase),
/// so "down this frame" means the same thing to every component in a frame
/// and a headless run sees exactly the injected sequence. The queue is also
/// latched lazily on the first query of a frame, so a world without the
/// InputSystem reads injected input all the same.
class Input {
public:
    static constexpr int kMousePointerId = -1;
    /// Pixels of mouse motion per unit of the "Mouse X"/"Mouse Y" axes.
    static constexpr float kMouseAxisPixels = 10.0f;
    /// Stick deflection below which the controller reads as centred.
    static constexpr float kStickDeadZone = 0.2f;

    // ---- queries ----

    /// "Horizontal" and "Vertical": keyboard (A/D or arrows, W/S or arrows)
    /// and the controller's left stick, in [-1, 1], the larger deflection
    /// winning; right and up are positive. "Mouse X" and "Mouse Y": the
    /// mouse's motion this frame in units of kMouseAxisPixels, right and up
    /// positive. Any other name is logged and reads 0.
    static float GetAxis(std::string_view axisName);
    /// A controller stick alone, in [-1, 1] past its dead zone (up positive);
    /// the keyboard does not count (the interface steps its focus with it).
    static float GetControllerAxis(ControllerAxis axis);
    /// Held during this frame.
    static bool GetKey(KeyCode key);
    /// Went down at the start of this frame.
    static bool GetKeyDown(KeyCode key);
    /// Went up at the start of this frame.
    static bool GetKeyUp(KeyCode key);
    /// 0 left, 1 right, 2 middle; other buttons read false.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Pointer position in screen pixels, origin bottom-left, z 0.
    static Vector3 mousePosition();
    /// Wheel motion this frame (y positive away from the user).
    static Vector2 mouseScrollDelta();
    static bool anyKey();
    static bool anyKeyDown();
    /// Fingers on the screen this frame, including those that lifted at its
    /// start (phase Ended or Canceled), in the order they touched.
    static int touchCount();
    /// The touch at `index` in [0, touchCount()); out of range gives a default Touch, logged.
    static Touch GetTouch(int index);
    /// Text typed for this frame (UTF-8), for text fields.
    static const std::string& inputString();
    /// Pointer events that arrived for this frame, in order (for the interface's dispatch).
    static const std::vector<PointerEvent>& pointerEvents();

    // ---- feeding (back-ends and tests) ----

    static void InjectKey(KeyCode key, bool down);
    /// The pointer is now at `position` having moved by `delta` pixels (y up).
    static void InjectMouseMotion(Vector2 position, Vector2 delta);
    static void InjectMouseButton(int button, bool down, Vector2 position);
    static void InjectMouseWheel(Vector2 delta);
    /// Characters typed (after the keyboard layout and any input method), UTF-8.
    static void InjectText(std::string text);
    /// A finger began, moved, ended or was cancelled at `position`.
    static void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
    /// A controller stick axis in [-1, 1] (up positive for LeftY).
    static void InjectControllerAxis(ControllerAxis axis, float value);
    /// Releases every key, button, finger and stick at the next frame (focus
    /// lost: the release events would otherwise go to another window).
    static void InjectReleaseAll();

    // ---- keeping and replaying (recorders, replays) ----

    /// Hands every event to `listener` as it takes effect at the start of a
    /// frame (Time::frameCount() is that frame), in order; an empty function
    /// stops. Kept across Reset.
    static void SetEventListener(std::function<void(const InputEvent&)> listener);
    /// Queues a kept event for the next frame, as its Inject call would, also
    /// while live input is ignored. False, and nothing queued, for an event
    /// that names no key, button, phase or axis of this build.
    static bool InjectRecorded(const InputEvent& event);
    /// Whether the event names only keys, buttons, phases and axes this build has.
    static bool IsUsable(const InputEvent& event);
    /// While set, every Inject call above is dropped, so only InjectRecorded
    /// reaches the game (a replay in the window: the player's own keys must
    /// not change it). Kept across Reset.
    static void SetLiveInputIgnored(bool ignored);
    static bool liveInputIgnored();

    /// Applies the queued events for the engine's current frame; runs once a
    /// frame, later calls in the same frame do nothing.
    static void BeginFrame();
    /// Forgets every state and queued event (between tests, new engine).
    static void Reset();
};

}  // namespace qm
