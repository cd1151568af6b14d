#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <variant>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace qm {
namespace {

constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
constexpr int kMouseButtons = 3;

struct KeyEvent {
    KeyCode key;
    bool down;
};
struct MotionEvent {
    Vector2 position;
    Vector2 delta;
};
struct ButtonEvent {
    int button;
    bool down;
    Vector2 position;
};
struct WheelEvent {
    Vector2 delta;
};
struct TouchEvent {
    int fingerId;
    TouchPhase phase;
    Vector2 position;
};
struct AxisEvent {
    ControllerAxis axis;
    float value;
};
struct ReleaseAllEvent {};
struct TextEvent {
    std::string text;
};
using Event = std::variant<KeyEvent, MotionEvent, ButtonEvent, WheelEvent, TouchEvent, AxisEvent,
                           ReleaseAllEvent, TextEvent>;

struct State {
    std::array<bool, kKeyCount> keyHeld{}, keyDown{}, keyUp{};
    std::array<bool, kMouseButtons> buttonHeld{}, buttonDown{}, buttonUp{};
    Vector2 mousePosition;
    Vector2 mouseDelta;
    Vector2 wheel;
    float stickX = 0.0f;
    float stickY = 0.0f;
    std::vector<Touch> touches;
    std::vector<PointerEvent> pointerEvents;
    std::string text;
    std::vector<Event> queue;
    std::set<std::string, std::less<>> unknownAxes;  // logged once each
    // The frame whose events are applied: (engine, frame number).
    const Engine* latchedEngine = nullptr;
    std::int64_t latchedFrame = -1;
};

State& S() {
    static State state;
    return state;
}

bool ValidKey(KeyCode key) {
    const int k = static_cast<int>(key);
    return k > 0 && k < kKeyCount;
}

bool ValidButton(int button) { return button >= 0 && button < kMouseButtons; }

// Past the dead zone the stick reads from 0 to 1 again, so small deflections are not lost.
float ShapeStick(float value) {
    const float magnitude = std::fabs(value);
    if (magnitude <= Input::kStickDeadZone) return 0.0f;
    const float shaped = std::min(1.0f, (magnitude - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone));
    return value < 0.0f ? -shaped : shaped;
}

float KeyPair(KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB) {
    const State& s = S();
    auto held = [&](KeyCode k) { return s.keyHeld[static_cast<std::size_t>(k)]; };
    float value = 0.0f;
    if (held(posA) || held(posB)) value += 1.0f;
    if (held(negA) || held(negB)) value -= 1.0f;
    return value;
}

float Larger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

void ReleaseEverything(State& s) {
    for (int k = 1; k < kKeyCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (s.keyHeld[i]) s.keyUp[i] = true;
        s.keyHeld[i] = false;
    }
    for (int b = 0; b < kMouseButtons; ++b) {
        const auto i = static_cast<std::size_t>(b);
        if (s.buttonHeld[i]) {
            s.buttonUp[i] = true;
            if (b == 0)
                s.pointerEvents.push_back({PointerEvent::Kind::Up, Input::kMousePointerId, s.mousePosition});
        }
        s.buttonHeld[i] = false;
    }
    for (Touch& touch : s.touches) {
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
        touch.phase = TouchPhase::Canceled;
        s.pointerEvents.push_back({PointerEvent::Kind::Up, touch.fingerId, touch.position});
    }
    s.stickX = 0.0f;
    s.stickY = 0.0f;
}

void Apply(State& s, const Event& event) {
    if (auto* key = std::get_if<KeyEvent>(&event)) {
        const auto i = static_cast<std::size_t>(key->key);
        if (key->down && !s.keyHeld[i]) s.keyDown[i] = true;
        if (!key->down && s.keyHeld[i]) s.keyUp[i] = true;
        s.keyHeld[i] = key->down;
    } else if (auto* motion = std::get_if<MotionEvent>(&event)) {
        s.mousePosition = motion->position;
        s.mouseDelta += motion->delta;
        s.pointerEvents.push_back({PointerEvent::Kind::Move, Input::kMousePointerId, motion->position});
    } else if (auto* button = std::get_if<ButtonEvent>(&event)) {
        const auto i = static_cast<std::size_t>(button->button);
        s.mousePosition = button->position;
        if (button->down == s.buttonHeld[i]) return;  // a repeated press or a release without a press
        (button->down ? s.buttonDown : s.buttonUp)[i] = true;
        s.buttonHeld[i] = button->down;
        if (button->button == 0) {
            s.pointerEvents.push_back({button->down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                                       Input::kMousePointerId, button->position});
        }
    } else if (auto* wheel = std::get_if<WheelEvent>(&event)) {
        s.wheel += wheel->delta;
    } else if (auto* touch = std::get_if<TouchEvent>(&event)) {
        auto it = std::find_if(s.touches.begin(), s.touches.end(),
                               [&](const Touch& t) { return t.fingerId == touch->fingerId; });
        if (touch->phase == TouchPhase::Began) {
            if (it != s.touches.end()) s.touches.erase(it);  // a finger id reused without an end
            s.touches.push_back({touch->fingerId, touch->position, Vector2{}, TouchPhase::Began});
            s.pointerEvents.push_back({PointerEvent::Kind::Down, touch->fingerId, touch->position});
            return;
        }
        if (it == s.touches.end() || it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) {
            return;  // motion or release of a finger that never touched down here
        }
        it->deltaPosition += touch->position - it->position;
        it->position = touch->position;
        if (touch->phase == TouchPhase::Moved) {
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            s.pointerEvents.push_back({PointerEvent::Kind::Move, touch->fingerId, touch->position});
        } else if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) {
            it->phase = touch->phase;
            s.pointerEvents.push_back({PointerEvent::Kind::Up, touch->fingerId, touch->position});
        }
    } else if (auto* axis = std::get_if<AxisEvent>(&event)) {
        const float value = std::clamp(axis->value, -1.0f, 1.0f);
        (axis->axis == ControllerAxis::LeftX ? s.stickX : s.stickY) = value;
    } else if (std::holds_alternative<ReleaseAllEvent>(event)) {
        ReleaseEverything(s);
    } else if (auto* typed = std::get_if<TextEvent>(&event)) {
        s.text += typed->text;
    }
}

}  // namespace

std::string_view KeyName(KeyCode key) {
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
    return k >= 0 && k < kKeyCount ? names[static_cast<std::size_t>(k)] : names[0];
}

void Input::BeginFrame() {
    State& s = S();
    const Engine* engine = Engine::Current();
    const std::int64_t frame = Time::frameCount();
    // Before a world's first frame nothing has arrived yet: events wait for frame 1.
    if (frame == 0) return;
    if (engine == s.latchedEngine && frame == s.latchedFrame) return;
    s.latchedEngine = engine;
    s.latchedFrame = frame;

    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.mouseDelta = {};
    s.wheel = {};
    s.pointerEvents.clear();
    s.text.clear();
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& touch : s.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }

    // Events injected while applying (none today) would wait for the next frame.
    std::vector<Event> queue;
    queue.swap(s.queue);
    for (const Event& event : queue) Apply(s, event);
}

void Input::Reset() {
    State& s = S();
    std::set<std::string, std::less<>> unknown = std::move(s.unknownAxes);
    s = State{};
    s.unknownAxes = std::move(unknown);
}

float Input::GetAxis(std::string_view axisName) {
    BeginFrame();
    const State& s = S();
    if (axisName == "Horizontal") {
        return Larger(KeyPair(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow),
                      ShapeStick(s.stickX));
    }
    if (axisName == "Vertical") {
        return Larger(KeyPair(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow),
                      ShapeStick(s.stickY));
    }
    if (axisName == "Mouse X") return s.mouseDelta.x / kMouseAxisPixels;
    if (axisName == "Mouse Y") return s.mouseDelta.y / kMouseAxisPixels;
    if (axisName == "Mouse ScrollWheel") return s.wheel.y;
    State& writable = S();
    if (writable.unknownAxes.insert(std::string(axisName)).second) {
        Log::Error(
            "Input axis '" + std::string(axisName) +
            "' is not set up; the axes are Horizontal, Vertical, Mouse X, Mouse Y and Mouse ScrollWheel");
    }
    return 0.0f;
}

float Input::GetControllerAxis(ControllerAxis axis) {
    BeginFrame();
    return ShapeStick(axis == ControllerAxis::LeftX ? S().stickX : S().stickY);
}

bool Input::GetKey(KeyCode key) {
    BeginFrame();
    return ValidKey(key) && S().keyHeld[static_cast<std::size_t>(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    BeginFrame();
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
    return s.touches[static_cast<std::size_t>(index)];
}
const std::string& Input::inputString() {
    BeginFrame();
    return S().text;
}
const std::vector<PointerEvent>& Input::pointerEvents() {
    BeginFrame();
    return S().pointerEvents;
}

void Input::InjectKey(KeyCode key, bool down) {
    if (!ValidKey(key)) return;
    S().queue.emplace_back(KeyEvent{key, down});
}
void Input::InjectMouseMotion(Vector2 position, Vector2 delta) {
    S().queue.emplace_back(MotionEvent{position, delta});
}
void Input::InjectMouseButton(int button, bool down, Vector2 position) {
    if (!ValidButton(button)) return;
    S().queue.emplace_back(ButtonEvent{button, down, position});
}
void Input::InjectMouseWheel(Vector2 delta) { S().queue.emplace_back(WheelEvent{delta}); }
void Input::InjectText(std::string text) {
    if (!text.empty()) S().queue.emplace_back(TextEvent{std::move(text)});
}
void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
    S().queue.emplace_back(TouchEvent{fingerId, phase, position});
}
void Input::InjectControllerAxis(ControllerAxis axis, float value) {
    S().queue.emplace_back(AxisEvent{axis, value});
}
void Input::InjectReleaseAll() { S().queue.emplace_back(ReleaseAllEvent{}); }

}  // namespace qm
