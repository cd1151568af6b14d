#pragma once

#include <cstdint>
#include <string>

#include "platform/math/Vector2.h"

namespace qm {

/// One input event as it reached the game: what one of Input's Inject calls
/// was given. Kept and fed again, it is the same event (a replay).
struct InputEvent {
    enum class Kind : std::uint8_t {
        Key,
        MouseMotion,
        MouseButton,
        MouseWheel,
        Text,
        Touch,
        ControllerAxis,
        ReleaseAll
    };

    Kind kind = Kind::Key;
    int code = 0;  ///< Key: the KeyCode; MouseButton: the button; Touch: the finger; ControllerAxis: the axis
    int state = 0;       ///< Key, MouseButton: 1 down, 0 up; Touch: the TouchPhase
    Vector2 position;    ///< screen pixels (motion, button, touch); MouseWheel: the wheel's motion
    Vector2 delta;       ///< MouseMotion: pixels moved
    float value = 0.0f;  ///< ControllerAxis: the deflection in [-1, 1]
    std::string text;    ///< Text: what was typed, UTF-8

    bool operator==(const InputEvent&) const = default;
};

}  // namespace qm
