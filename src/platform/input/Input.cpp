/*
 * Turns queued input events into a state that stays the same for a whole frame, which game code
 * polls. The Inject functions only put events in the queue. The first BeginFrame of a frame, which
 * the state getters call themselves, clears what lasted one frame, applies the queue in order and
 * passes each event to the listener. An event that arrives after that shows up in the next frame.
 * Recorded events enter through InjectRecorded, which checks them and still works while live input
 * is ignored.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace qm {
namespace {

// Code 0 is counted too, so a key code can index the tables directly without an offset.
constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
constexpr int kMouseButtons = 3;

// The Held tables, the mouse position and the sticks last until an event changes them. The Down
// and Up tables, the deltas, the wheel, the text and the pointer events describe one frame and are
// cleared at the start of the next.
struct State {
    std::array<bool, kKeyCount> keyHeld{}, keyDown{}, keyUp{};
    std::array<bool, kMouseButtons> buttonHeld{}, buttonDown{}, buttonUp{};
    Vector2 mousePosition;
    Vector2 mouseDelta;
    Vector2 wheel;
    float stickX = 0.0f;
    float stickY = 0.0f;
    std::vector<Touch> touches;
    // The left mouse button, mouse motion and touches as one stream, in the order they were
    // applied.
    std::vector<PointerEvent> pointerEvents;
    std::string text;
    // Events that have arrived but are not applied yet; getters don't see them.
    std::vector<InputEvent> queue;
    std::set<std::string, std::less<>> unknownAxes;  // logged once each
    // Kept across Reset: they belong to whoever records or replays the run.
    std::function<void(const InputEvent&)> listener;
    // Checked in Queue only, so recorded events still get through.
    bool liveIgnored = false;
    // The frame whose events are applied: (engine, frame number).
    const Engine* latchedEngine = nullptr;
    // Frame numbers don't go below 0, so -1 matches none and the first real frame is always taken
    // up.
    std::int64_t latchedFrame = -1;
};

State& S() {
    static State state;
    return state;
}

bool ValidKey(KeyCode key) {
    const int k = static_cast<int>(key);
    // Code 0 is "None": it has a slot in the tables but can't be pressed.
    return k > 0 && k < kKeyCount;
}

bool ValidButton(int button) { return button >= 0 && button < kMouseButtons; }

// Past the dead zone the stick reads from 0 to 1 again, so small deflections are not lost.
float ShapeStick(float value) {
    // Works on the size and puts the sign back at the end, so both directions behave alike. If the
    // dead zone were 0.2, 0.6 would read (0.6 - 0.2) / 0.8 = 0.5, and -0.6 would read -0.5.
    const float magnitude = std::fabs(value);
    if (magnitude <= Input::kStickDeadZone) return 0.0f;
    const float shaped = std::min(1.0f, (magnitude - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone));
    return value < 0.0f ? -shaped : shaped;
}

// Two keys of the same side count once and opposite sides cancel: D with RightArrow gives 1, D
// with A gives 0.
float KeyPair(KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB) {
    const State& s = S();
    auto held = [&](KeyCode k) { return s.keyHeld[static_cast<std::size_t>(k)]; };
    float value = 0.0f;
    if (held(posA) || held(posB)) value += 1.0f;
    if (held(negA) || held(negB)) value -= 1.0f;
    return value;
}

// Picks by size and keeps the sign; on a tie `a` wins. GetAxis passes the keys as `a`, so a held
// key beats a stick pushed fully the other way.
float Larger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

// Ends all input as if each key, button and finger had been let go, so code waiting for a release
// gets one. Down marks already set in this frame stay.
void ReleaseEverything(State& s) {
    for (int k = 1; k < kKeyCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Only a key that was held gets an Up mark, so no release appears without a press.
        if (s.keyHeld[i]) s.keyUp[i] = true;
        s.keyHeld[i] = false;
    }
    for (int b = 0; b < kMouseButtons; ++b) {
        const auto i = static_cast<std::size_t>(b);
        if (s.buttonHeld[i]) {
            s.buttonUp[i] = true;
            // Button 0 is the only one that sends pointer events, here as in ApplyButton, so its
            // Down is matched by an Up.
            if (b == 0)
                s.pointerEvents.push_back({PointerEvent::Kind::Up, Input::kMousePointerId, s.mousePosition});
        }
        s.buttonHeld[i] = false;
    }
    for (Touch& touch : s.touches) {
        // These fingers have sent their Up already; a second one would end the same press twice.
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
        // The touch stays in the list as Canceled, so the game can read it in this frame; the next
        // BeginFrame removes it.
        touch.phase = TouchPhase::Canceled;
        s.pointerEvents.push_back({PointerEvent::Kind::Up, touch.fingerId, touch.position});
    }
    // Sticks have no release mark: they read 0 until the next axis event.
    s.stickX = 0.0f;
    s.stickY = 0.0f;
}

// Marks are set only when the held state changes, so a key that repeats while held gives one Down.
// A press and release within the same frame set both marks and leave the key not held, so a quick
// tap is still seen through GetKeyDown.
void ApplyKey(State& s, const InputEvent& key) {
    const auto i = static_cast<std::size_t>(key.code);
    const bool down = key.state != 0;
    if (down && !s.keyHeld[i]) s.keyDown[i] = true;
    if (!down && s.keyHeld[i]) s.keyUp[i] = true;
    s.keyHeld[i] = down;
}

void ApplyButton(State& s, const InputEvent& button) {
    const auto i = static_cast<std::size_t>(button.code);
    const bool down = button.state != 0;
    // Set before the check below, so even a repeated press updates the pointer's position.
    s.mousePosition = button.position;
    if (down == s.buttonHeld[i]) return;  // a repeated press or a release without a press
    (down ? s.buttonDown : s.buttonUp)[i] = true;
    s.buttonHeld[i] = down;
    if (button.code == 0) {
        s.pointerEvents.push_back({down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                                   Input::kMousePointerId, button.position});
    }
}

void ApplyTouch(State& s, const InputEvent& touch) {
    const auto phase = static_cast<TouchPhase>(touch.state);
    auto it = std::find_if(s.touches.begin(), s.touches.end(),
                           [&](const Touch& t) { return t.fingerId == touch.code; });
    if (phase == TouchPhase::Began) {
        if (it != s.touches.end()) s.touches.erase(it);  // a finger id reused without an end
        // New touches go to the back, so the list runs in the order the fingers touched down.
        s.touches.push_back({touch.code, touch.position, Vector2{}, TouchPhase::Began});
        s.pointerEvents.push_back({PointerEvent::Kind::Down, touch.code, touch.position});
        return;
    }
    // A finished touch stays listed until the next frame, so the phase is tested too; otherwise a
    // late event would bring it back to life.
    if (it == s.touches.end() || it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) {
        return;  // motion or release of a finger that never touched down here
    }
    // Must come before the position is overwritten. Steps add up over the frame: from x = 10 to 12
    // to 15 gives a delta of 5.
    it->deltaPosition += touch.position - it->position;
    it->position = touch.position;
    if (phase == TouchPhase::Moved) {
        // A touch that began in this frame stays Began even if it has moved, so code that looks
        // once per frame does not miss the start.
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        s.pointerEvents.push_back({PointerEvent::Kind::Move, touch.code, touch.position});
    } else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        // Replaces Began as well: a tap that starts and ends in one frame shows up in the touch
        // list only as ended, while the pointer events hold both its Down and its Up.
        it->phase = phase;
        s.pointerEvents.push_back({PointerEvent::Kind::Up, touch.code, touch.position});
    }
}

void Apply(State& s, const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::Key:
            ApplyKey(s, event);
            break;
        case InputEvent::Kind::MouseMotion:
            // The last position wins, while the deltas add up, so several motions in one frame
            // lose no distance.
            s.mousePosition = event.position;
            s.mouseDelta += event.delta;
            s.pointerEvents.push_back({PointerEvent::Kind::Move, Input::kMousePointerId, event.position});
            break;
        case InputEvent::Kind::MouseButton:
            ApplyButton(s, event);
            break;
        case InputEvent::Kind::MouseWheel:
            // For wheel events the `position` field carries the scroll amount, as InjectMouseWheel
            // fills it in.
            s.wheel += event.position;
            break;
        case InputEvent::Kind::Touch:
            ApplyTouch(s, event);
            break;
        case InputEvent::Kind::ControllerAxis: {
            // The raw value is stored, limited to -1..1; the dead zone is applied only on reading.
            const float value = std::clamp(event.value, -1.0f, 1.0f);
            (static_cast<ControllerAxis>(event.code) == ControllerAxis::LeftX ? s.stickX : s.stickY) = value;
            break;
        }
        // Takes its turn in the queue: presses queued before it are released, and one queued after
        // it counts as a new press.
        case InputEvent::Kind::ReleaseAll:
            ReleaseEverything(s);
            break;
        case InputEvent::Kind::Text:
            s.text += event.text;
            break;
    }
}

// Whether a kept event names things this build has: a damaged or foreign
// replay must not index past the key or button tables.
bool UsableEvent(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::Key:
            // The code is checked because ApplyKey uses it as a table index without a test of its
            // own.
            return ValidKey(static_cast<KeyCode>(event.code)) && (event.state == 0 || event.state == 1);
        case InputEvent::Kind::MouseButton:
            return ValidButton(event.code) && (event.state == 0 || event.state == 1);
        case InputEvent::Kind::Touch:
            // Keeps the cast to TouchPhase in ApplyTouch within the enum. The finger id needs no
            // limit, since it is searched for and not used as an index.
            return event.state >= static_cast<int>(TouchPhase::Began) &&
                   event.state <= static_cast<int>(TouchPhase::Canceled);
        case InputEvent::Kind::ControllerAxis:
            return event.code == static_cast<int>(ControllerAxis::LeftX) ||
                   event.code == static_cast<int>(ControllerAxis::LeftY);
        case InputEvent::Kind::Text:
            return !event.text.empty();
        case InputEvent::Kind::MouseMotion:
        case InputEvent::Kind::MouseWheel:
        case InputEvent::Kind::ReleaseAll:
            return true;
    }
    // Reached when `kind` holds a number outside the enum, which a recorded event may contain.
    return false;
}

// Every event from a device (or a test) comes in here; while a replay drives
// the game they are dropped, so a stray key press cannot change a replay.
void Queue(InputEvent event) {
    State& s = S();
    if (s.liveIgnored) return;
    s.queue.push_back(std::move(event));
}

}  // namespace

std::string_view KeyName(KeyCode key) {
    // Indexed by the numeric value of KeyCode, so the names must follow the enum's order; a name
    // left out would shift all those after it.
    static constexpr std::array<std::string_view, kKeyCount> names = {"None",
                                                                      "A",
                                                                      "B",
                                                                      "C",
                                                                      "D",
                                                                      "E",
                                                                      "F",
                                                                      "G",
                                                                      "H",
                                                                      "I",
                                                                      "J",
                                                                      "K",
                                                                      "L",
                                                                      "M",
                                                                      "N",
                                                                      "O",
                                                                      "P",
                                                                      "Q",
                                                                      "R",
                                                                      "S",
                                                                      "T",
                                                                      "U",
                                                                      "V",
                                                                      "W",
                                                                      "X",
                                                                      "Y",
                                                                      "Z",
                                                                      "Alpha0",
                                                                      "Alpha1",
                                                                      "Alpha2",
                                                                      "Alpha3",
                                                                      "Alpha4",
                                                                      "Alpha5",
                                                                      "Alpha6",
                                                                      "Alpha7",
                                                                      "Alpha8",
                                                                      "Alpha9",
                                                                      "Space",
                                                                      "Return",
                                                                      "Escape",
                                                                      "Tab",
                                                                      "Backspace",
                                                                      "Delete",
                                                                      "Home",
                                                                      "End",
                                                                      "LeftShift",
                                                                      "RightShift",
                                                                      "LeftControl",
                                                                      "RightControl",
                                                                      "LeftAlt",
                                                                      "RightAlt",
                                                                      "UpArrow",
                                                                      "DownArrow",
                                                                      "LeftArrow",
                                                                      "RightArrow",
                                                                      "F1",
                                                                      "F2",
                                                                      "F3",
                                                                      "F4",
                                                                      "F5",
                                                                      "F6",
                                                                      "F7",
                                                                      "F8",
                                                                      "F9",
                                                                      "F10",
                                                                      "F11",
                                                                      "F12",
                                                                      "JoystickButton0",
                                                                      "JoystickButton1",
                                                                      "JoystickButton2",
                                                                      "JoystickButton3"};
    const int k = static_cast<int>(key);
    // A code outside the table gives "None", the same as code 0.
    return k >= 0 && k < kKeyCount ? names[static_cast<std::size_t>(k)] : names[0];
}

// Takes up a new frame at most once, however many getters call it. With no engine the frame count
// is 0, so the state stays as it was and the queue keeps waiting.
void Input::BeginFrame() {
    State& s = S();
    const Engine* engine = Engine::Current();
    const std::int64_t frame = Time::frameCount();
    // Before a world's first frame nothing has arrived yet: events wait for frame 1.
    if (frame == 0) return;
    // The engine is compared as well because each engine counts its frames from 1: frame 1 of a
    // new engine is not frame 1 of the old one.
    if (engine == s.latchedEngine && frame == s.latchedFrame) return;
    // Noted before any event is applied, so a listener that calls a getter returns at the check
    // above and does not start the frame again.
    s.latchedEngine = engine;
    s.latchedFrame = frame;

    // Only what belongs to a single frame is cleared. Held keys and buttons, the mouse position
    // and the sticks carry over.
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.mouseDelta = {};
    s.wheel = {};
    s.pointerEvents.clear();
    s.text.clear();
    // Finished touches have been readable for one frame and leave now.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : s.touches) {
        // A finger still down counts as resting until a move event below says otherwise; this also
        // ends last frame's Began.
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }

    // Events injected while applying (a listener's) wait for the next frame.
    std::vector<InputEvent> queue;
    queue.swap(s.queue);
    for (const InputEvent& event : queue) {
        Apply(s, event);
        // Called after the event is applied, so the listener sees the state that includes it. It
        // receives live and recorded events alike, in the order they took effect.
        if (s.listener) s.listener(event);
    }
}

// Puts everything but the three kept members back to its defaults. Events still in the queue are
// dropped, and since the noted frame is forgotten, the next getter takes up the current frame
// again.
void Input::Reset() {
    State& s = S();
    // The kept members are moved out first, because assigning a fresh State would wipe them.
    std::set<std::string, std::less<>> unknown = std::move(s.unknownAxes);
    std::function<void(const InputEvent&)> listener = std::move(s.listener);
    const bool liveIgnored = s.liveIgnored;
    s = State{};
    s.unknownAxes = std::move(unknown);
    s.listener = std::move(listener);
    s.liveIgnored = liveIgnored;
}

float Input::GetAxis(std::string_view axisName) {
    BeginFrame();
    const State& s = S();
    if (axisName == "Horizontal") {
        // Keys give -1, 0 or 1 and the stick anything between, so a half-pushed stick counts only
        // while the keys give 0.
        return Larger(KeyPair(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow),
                      ShapeStick(s.stickX));
    }
    if (axisName == "Vertical") {
        return Larger(KeyPair(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow),
                      ShapeStick(s.stickY));
    }
    // The motion of the whole frame in pixels, divided down to axis units. It is a distance
    // already, so it doesn't depend on the frame time.
    if (axisName == "Mouse X") return s.mouseDelta.x / kMouseAxisPixels;
    if (axisName == "Mouse Y") return s.mouseDelta.y / kMouseAxisPixels;
    if (axisName == "Mouse ScrollWheel") return s.wheel.y;
    State& writable = S();
    // `insert` reports whether the name was new, so a wrong name read every frame fills the log
    // with one line, not thousands.
    if (writable.unknownAxes.insert(std::string(axisName)).second) {
        Log::Error(
            "Input axis '" + std::string(axisName) +
            "' is not set up; the axes are Horizontal, Vertical, Mouse X, Mouse Y and Mouse ScrollWheel");
    }
    return 0.0f;
}

float Input::GetControllerAxis(ControllerAxis axis) {
    BeginFrame();
    // The stick alone, shaped as in GetAxis but without the keys mixed in.
    return ShapeStick(axis == ControllerAxis::LeftX ? S().stickX : S().stickY);
}

bool Input::GetKey(KeyCode key) {
    BeginFrame();
    // The validity test must come first, as it guards the index; an invalid key simply reads as
    // not held.
    return ValidKey(key) && S().keyHeld[static_cast<std::size_t>(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    BeginFrame();
    // Stays true for the whole frame of the press, and reading it does not use it up, so several
    // callers can see the same press.
    return ValidKey(key) && S().keyDown[static_cast<std::size_t>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    BeginFrame();
    return ValidKey(key) && S().keyUp[static_cast<std::size_t>(key)];
}
bool Input::GetMouseButton(int button) {
    BeginFrame();
    return ValidButton(button) && S().buttonHeld[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
    BeginFrame();
    return ValidButton(button) && S().buttonDown[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    BeginFrame();
    return ValidButton(button) && S().buttonUp[static_cast<std::size_t>(button)];
}
Vector3 Input::mousePosition() {
    BeginFrame();
    return Vector3(S().mousePosition);
}
Vector2 Input::mouseScrollDelta() {
    BeginFrame();
    return S().wheel;
}
bool Input::anyKey() {
    BeginFrame();
    const State& s = S();
    // Looks at keys and mouse buttons; touches and stick movement don't count.
    return std::find(s.keyHeld.begin(), s.keyHeld.end(), true) != s.keyHeld.end() ||
           std::find(s.buttonHeld.begin(), s.buttonHeld.end(), true) != s.buttonHeld.end();
}
bool Input::anyKeyDown() {
    BeginFrame();
    const State& s = S();
    return std::find(s.keyDown.begin(), s.keyDown.end(), true) != s.keyDown.end() ||
           std::find(s.buttonDown.begin(), s.buttonDown.end(), true) != s.buttonDown.end();
}
int Input::touchCount() {
    BeginFrame();
    // Includes touches that ended or were canceled in this frame, so a loop over them can still
    // see the release.
    return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int index) {
    BeginFrame();
    const State& s = S();
    if (index < 0 || index >= static_cast<int>(s.touches.size())) {
        Log::Error("Input::GetTouch(" + std::to_string(index) + "): there are " +
                   std::to_string(s.touches.size()) + " touches; ask touchCount() first");
        return {};
    }
    // `index` is a place in the list, not a finger id. A finger's place can change between frames
    // when an earlier touch leaves, so follow a finger by its `fingerId`.
    return s.touches[static_cast<std::size_t>(index)];
}
// Returns a reference to the live state, which the next frame clears; copy the text to keep it
// longer.
const std::string& Input::inputString() {
    BeginFrame();
    return S().text;
}
// Also a reference valid for this frame's contents only. It keeps each press, move and release in
// order, where the polled state shows just the outcome.
const std::vector<PointerEvent>& Input::pointerEvents() {
    BeginFrame();
    return S().pointerEvents;
}

void Input::InjectKey(KeyCode key, bool down) {
    // Refused here because ApplyKey indexes its tables without checking; the same holds for
    // buttons in InjectMouseButton.
    if (!ValidKey(key)) return;
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.code = static_cast<int>(key);
    event.state = down ? 1 : 0;
    Queue(std::move(event));
}
void Input::InjectMouseMotion(Vector2 position, Vector2 delta) {
    InputEvent event;
    event.kind = InputEvent::Kind::MouseMotion;
    event.position = position;
    event.delta = delta;
    Queue(std::move(event));
}
void Input::InjectMouseButton(int button, bool down, Vector2 position) {
    if (!ValidButton(button)) return;
    InputEvent event;
    event.kind = InputEvent::Kind::MouseButton;
    event.code = button;
    event.state = down ? 1 : 0;
    event.position = position;
    Queue(std::move(event));
}
void Input::InjectMouseWheel(Vector2 delta) {
    InputEvent event;
    event.kind = InputEvent::Kind::MouseWheel;
    event.position = delta;
    Queue(std::move(event));
}
void Input::InjectText(std::string text) {
    if (text.empty()) return;
    InputEvent event;
    event.kind = InputEvent::Kind::Text;
    event.text = std::move(text);
    Queue(std::move(event));
}
// Takes any finger id and any order of phases; ApplyTouch later ignores those that fit no finger
// that is down.
void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
    InputEvent event;
    event.kind = InputEvent::Kind::Touch;
    event.code = fingerId;
    event.state = static_cast<int>(phase);
    event.position = position;
    Queue(std::move(event));
}
void Input::InjectControllerAxis(ControllerAxis axis, float value) {
    InputEvent event;
    event.kind = InputEvent::Kind::ControllerAxis;
    event.code = static_cast<int>(axis);
    // Queued as given, so a listener gets the device's own value, before limits and dead zone.
    event.value = value;
    Queue(std::move(event));
}
// Releases nothing at once: the keys read as held until the queue is applied in a following
// BeginFrame.
void Input::InjectReleaseAll() {
    InputEvent event;
    event.kind = InputEvent::Kind::ReleaseAll;
    Queue(std::move(event));
}

// Adds to the queue directly, since Queue would drop the event while live input is ignored. An
// unusable event is not queued and gives false.
bool Input::InjectRecorded(const InputEvent& event) {
    if (!UsableEvent(event)) return false;
    S().queue.push_back(event);
    return true;
}

// Holds one listener, so a new one replaces the old; an empty function turns listening off.
void Input::SetEventListener(std::function<void(const InputEvent&)> listener) {
    S().listener = std::move(listener);
}

// Affects events from now on; those already queued are still applied.
void Input::SetLiveInputIgnored(bool ignored) { S().liveIgnored = ignored; }

bool Input::liveInputIgnored() { return S().liveIgnored; }

bool Input::IsUsable(const InputEvent& event) { return UsableEvent(event); }

}  // namespace qm
