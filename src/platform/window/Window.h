#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace qm {

struct WindowSettings {
    std::string title = "Quillmarsh";
    int width = 1280;  ///< screen points
    int height = 720;  ///< screen points
    bool fullscreen = false;
    bool visible = true;  ///< hidden windows still draw (the renderer draws offscreen)
    bool vsync = true;
    /// A picture (PNG) the desktop shows for the window (title bar, task
    /// switcher); empty for none. One that cannot be read is logged and the
    /// window opens without it.
    std::string iconPath;
};

/// The game's desktop window with its OpenGL 3.3 core context. Resizable and
/// high-DPI aware: the Screen always holds the drawable size in pixels.
/// F11 (handled by the event pump) toggles borderless fullscreen.
class Window {
public:
    /// Opens the window and makes its context current; nullptr with `error`
    /// set (for instance when no display can be opened).
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void SwapBuffers();
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    /// Whether swaps wait for the display's refresh (the driver may refuse).
    bool vsync() const { return vsync_; }
    /// Whether the window was given its icon (WindowSettings::iconPath read and handed to SDL).
    bool hasIcon() const { return hasIcon_; }
    int drawableWidth() const;
    int drawableHeight() const;
    /// Window size in screen points (mouse coordinates arrive in these).
    int widthPoints() const;
    int heightPoints() const;
    /// Re-reads the drawable size into the Screen (after a resize or a move to another display).
    void UpdateScreenSize();
    std::uint32_t id() const;
    SDL_Window* handle() const { return window_; }

    /// Resolves a GL entry point in the current context (for RenderSystem).
    static void* GetProcAddress(const char* name);
    /// Hands `address` to the desktop's launcher through SDL (SDL_OpenURL,
    /// which starts xdg-open itself, without a shell); true when it was taken.
    /// Check the address first (System::OpenURL and OpenLocalPage do).
    static bool OpenUrl(const std::string& address);

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool hasIcon_ = false;
};

}  // namespace qm
