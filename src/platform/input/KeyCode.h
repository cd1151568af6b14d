#pragma once

#include <string_view>

namespace qm {

/// Keys the game can ask about. The back-end maps its own key codes onto these
/// by physical position (scancodes), so WASD stays WASD on any layout.
enum class KeyCode : int {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    Delete,
    Home,
    End,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    // A game controller's face buttons, by position: bottom (A on most pads),
    // right (B), left (X), top (Y).
    JoystickButton0,
    JoystickButton1,
    JoystickButton2,
    JoystickButton3,
    Count
};

/// The key's name as the game writes it ("A", "Space", "LeftArrow", "F11"); "None" for out-of-range values.
std::string_view KeyName(KeyCode key);

}  // namespace qm
