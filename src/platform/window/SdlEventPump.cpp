/*
 * Translates SDL's events into the game's own input and into a small report about the window. Pump
 * empties the queue and passes the events one by one to Handle, which injects keys, text, pointers
 * and controller state into Input or sets flags in the report. Pointer positions are converted
 * from SDL's top-left origin to pixels with y up before they are injected. Controllers opened on
 * the way are owned here and closed on removal or destruction.
 */
#include "platform/window/SdlEventPump.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/window/Window.h"

namespace qm {
namespace {

// Works from the key's position, not the letter printed on it, so movement keys stay in place on
// other layouts. The ranges rely on KeyCode listing its letters, digits 1 to 9 and function keys
// in SDL's order: C is 2 past A in both. Keys without a match give None, which Handle ignores.
KeyCode FromScancode(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    }
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
        // SDL places 0 after 9, outside the range handled above.
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        // Both Enter keys become Return, so code that reads Return need not know about the keypad.
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_HOME:
            return KeyCode::Home;
        case SDL_SCANCODE_END:
            return KeyCode::End;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        default:
            return KeyCode::None;
    }
}

// The d-pad shares the arrow keys' codes, so menus and movement that read arrows work with a
// controller unchanged.
KeyCode FromControllerButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::DownArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::RightArrow;
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::JoystickButton0;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::JoystickButton1;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::JoystickButton2;
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyCode::JoystickButton3;
        default:
            return KeyCode::None;
    }
}

// SDL numbers the middle button before the right one, while Input gets right as 1 and middle as 2.
// Other buttons give -1 and are skipped by the caller.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

// Missing controller support is not an error: the pump still works, and controllers_ remembers
// whether the destructor has a subsystem to shut down. Controllers already plugged in are
// announced by SDL as added events, so they are opened through Handle like later ones.
SdlEventPump::SdlEventPump(Window& window) : window_(window) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        controllers_ = true;
    } else {
        Log::Info(std::string("Input: no game controller support (") + SDL_GetError() +
                  "); keyboard and mouse only");
    }
}

// The controllers are closed first, because their handles belong to the subsystem that is shut
// down next.
SdlEventPump::~SdlEventPump() {
    for (SDL_GameController* controller : open_) SDL_GameControllerClose(controller);
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Starts from a fresh report, so its flags cover this call alone; several events of one kind merge
// into one flag.
WindowEvents SdlEventPump::Pump() {
    WindowEvents out;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, out);
    return out;
}

void SdlEventPump::Handle(const SDL_Event& event, WindowEvents& out) {
    // Mouse coordinates arrive in window points; the game works in drawable
    // pixels with y up, so a high-density display scales them.
    const float sx =
        static_cast<float>(window_.drawableWidth()) / static_cast<float>(std::max(1, window_.widthPoints()));
    // The scale is worked out again for each event, so a resize earlier in the queue already
    // counts for the clicks behind it. The lower bound of 1 prevents a division by zero.
    const float sy = static_cast<float>(window_.drawableHeight()) /
                     static_cast<float>(std::max(1, window_.heightPoints()));
    const float height = static_cast<float>(window_.drawableHeight());
    // With 1280 x 720 points on 2560 x 1440 pixels, the point (100, 50) becomes (200, 1440 - 100)
    // = (200, 1340).
    auto toScreen = [&](int x, int y) {
        return Vector2{static_cast<float>(x) * sx, height - static_cast<float>(y) * sy};
    };

    switch (event.type) {
        case SDL_QUIT:
            out.quit = true;
            break;
        case SDL_WINDOWEVENT:
            // Focus or close events of another SDL window must not pause or end this game.
            if (event.window.windowID != window_.id()) break;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.focusLost = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.focusGained = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    out.exposed = true;
                    break;
                // One resize can send both events. Handling both does no harm, since the size is
                // read afresh from the window.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    window_.UpdateScreenSize();
                    out.resized = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    out.quit = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            // Repeats are excluded, or holding F11 would flip the mode back and forth. The key
            // still reaches Input below.
            if (down && !event.key.repeat && event.key.keysym.scancode == SDL_SCANCODE_F11) {
                window_.SetFullscreen(!window_.fullscreen());
            }
            // Input gets one press and one release per keystroke; SDL's auto-repeat would look
            // like further presses.
            if (event.key.repeat) break;
            if (KeyCode key = FromScancode(event.key.keysym.scancode); key != KeyCode::None)
                Input::InjectKey(key, down);
            break;
        }
        // Typed characters come separately from key presses, with the keyboard layout and input
        // methods already applied.
        case SDL_TEXTINPUT:
            Input::InjectText(event.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as touches
            Input::InjectMouseMotion(
                toScreen(event.motion.x, event.motion.y),
                {static_cast<float>(event.motion.xrel) * sx, -static_cast<float>(event.motion.yrel) * sy});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports a finger as a mouse; without this check a tap would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = MouseButton(event.button.button);
            if (button >= 0) {
                Input::InjectMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN,
                                         toScreen(event.button.x, event.button.y));
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            // With reversed ("natural") scrolling SDL reports the opposite sign, so the flip
            // restores the wheel's physical direction.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::InjectMouseWheel({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const Vector2 p{event.tfinger.x * static_cast<float>(window_.drawableWidth()),
                            (1.0f - event.tfinger.y) * height};
            // A finger event that is neither down nor up is a motion, as the case labels let
            // nothing else in.
            const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
            Input::InjectTouch(static_cast<int>(event.tfinger.fingerId), phase, p);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index, but for a removed one it is an
            // instance id, hence the different lookup below.
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
                open_.push_back(controller);
                Log::Info(std::string("Input: game controller '") + SDL_GameControllerName(controller) +
                          "' connected");
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* controller = SDL_GameControllerFromInstanceID(event.cdevice.which);
            if (controller) {
                // The pointer leaves the list before it is closed, so the destructor does not
                // close it a second time.
                std::erase(open_, controller);
                SDL_GameControllerClose(controller);
                // An unplugged stick sends no return to centre; without these zeros its last push
                // would stay in force.
                Input::InjectControllerAxis(ControllerAxis::LeftX, 0.0f);
                Input::InjectControllerAxis(ControllerAxis::LeftY, 0.0f);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // The raw range is -32768 to 32767, so full left would come out slightly below -1
            // without the clamp.
            const float value = std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                Input::InjectControllerAxis(ControllerAxis::LeftX, value);
            // The stick reports down as positive; the game's Vertical is up.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                Input::InjectControllerAxis(ControllerAxis::LeftY, -value);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (KeyCode key = FromControllerButton(event.cbutton.button); key != KeyCode::None) {
                Input::InjectKey(key, event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        default:
            break;
    }
}

}  // namespace qm
