#pragma once

#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace qm {

class Window;

/// What the window itself was told during one pump.
struct WindowEvents {
    bool quit = false;  ///< the window was closed
    bool focusLost = false;
    bool focusGained = false;
    bool exposed = false;  ///< the window needs redrawing
    bool resized = false;
};

/// Drains SDL's event queue into the Input: keys by scancode, mouse and
/// fingers in drawable pixels with the origin at the bottom-left, game
/// controllers' left stick and d-pad; F11 toggles fullscreen. Controllers
/// are opened as they are plugged in.
class SdlEventPump {
public:
    explicit SdlEventPump(Window& window);
    ~SdlEventPump();
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    WindowEvents Pump();
    /// Handles one event (Pump's step; tests feed events directly).
    void Handle(const SDL_Event& event, WindowEvents& out);

private:
    Window& window_;
    bool controllers_ = false;
    std::vector<_SDL_GameController*> open_;
};

}  // namespace qm
