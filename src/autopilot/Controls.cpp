/*
 * Turns the autopilot's intentions into injected input. The last stick direction, the held keys
 * and the held mouse button are remembered, so only changes are sent and each press gets one
 * matching release.
 */
#include "autopilot/Controls.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"

namespace qm {
namespace {

float Round(float axis) {
    // With 64 steps, 0.504 becomes 32.256, rounds to 32 and is held as 0.5.
    return std::round(std::clamp(axis, -1.0f, 1.0f) * Controls::kStickSteps) / Controls::kStickSteps;
}

// The controller's stick reads 0 inside its dead zone and from 0 to 1 past
// it (Input::kStickDeadZone); this deflection reads back as `axis`.
float Deflection(float axis) {
    if (axis == 0.0f) return 0.0f;
    // If the dead zone were 0.2, an axis of 0.5 would need 0.2 + 0.8 * 0.5 = 0.6.
    const float magnitude = Input::kStickDeadZone + (1.0f - Input::kStickDeadZone) * std::fabs(axis);
    return axis < 0.0f ? -magnitude : magnitude;
}

}  // namespace

void Controls::Stick(Vector2 direction) {
    if (direction.SqrMagnitude() > 1.0f) direction = direction.Normalized();
    const Vector2 held{Round(direction.x), Round(direction.y)};
    if (held.x != stick_.x) Input::InjectControllerAxis(ControllerAxis::LeftX, Deflection(held.x));
    if (held.y != stick_.y) Input::InjectControllerAxis(ControllerAxis::LeftY, Deflection(held.y));
    stick_ = held;
}

void Controls::Tap(KeyCode key) {
    // A key already held is not pressed twice, so Release() lets it go once.
    if (std::find(held_.begin(), held_.end(), key) != held_.end()) return;
    Input::InjectKey(key, true);
    held_.push_back(key);
}

void Controls::Click(Vector2 screenPoint) {
    if (mouseHeld_) return;
    Input::InjectMouseButton(0, true, screenPoint);
    mouseHeld_ = true;
    mouseAt_ = screenPoint;
}

void Controls::Release() {
    for (KeyCode key : held_) Input::InjectKey(key, false);
    held_.clear();
    if (mouseHeld_) Input::InjectMouseButton(0, false, mouseAt_);
    mouseHeld_ = false;
}

void Controls::LetGo() {
    Release();
    Stick({});
}

}  // namespace qm
