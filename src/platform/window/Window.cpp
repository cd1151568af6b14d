/*
 * Owns the SDL window and its OpenGL context, and tells the rest of the game how large the picture
 * is. Open starts SDL video, sets the context attributes, creates the window and then the context,
 * and last sets vsync and the screen size; later steps depend on earlier ones. Sizes exist in
 * points, as the desktop counts them, and in drawable pixels, which differ on high-density
 * displays. The pixel size is what goes to Screen, again after each resize or fullscreen switch.
 */
#include "platform/window/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <optional>

#include "platform/core/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/ui/Screen.h"

namespace qm {
namespace {

// Keeps every library loaded so far (libGL, the Mesa driver it opened, the
// X and D-Bus libraries) in memory until the process ends. Closing the last
// window would otherwise unload the driver, and leak reports and profilers
// could no longer name the code its allocations came from.
void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name and is skipped. RTLD_NOLOAD loads
            // nothing new: it finds the library already in memory, and RTLD_NODELETE then marks it
            // to stay.
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// Gives `window` the picture at `path` as its icon; false (logged) when it cannot be read.
bool SetIcon(SDL_Window* window, const std::string& path) {
    std::optional<Bitmap> picture = ReadPng(path);
    if (!picture) {
        Log::Warning("Window: no icon: the picture '" + path + "' cannot be read");
        return false;
    }
    // The surface borrows the bitmap's pixels, so `picture` must stay alive until the surface is
    // freed. Rows are width * 4 bytes, one byte per channel.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(picture->rgba.data(), picture->width, picture->height, 32,
                                           picture->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warning(std::string("Window: no icon: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video (is there a display?): ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these when it creates the window and context, so they have to be set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    std::unique_ptr<Window> window(new Window());
    window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
    if (!window->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    if (!settings.iconPath.empty()) window->hasIcon_ = SetIcon(window->window_, settings.iconPath);
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window and SDL
    }
    SDL_GL_MakeCurrent(window->window_, window->context_);
    // Must follow the context's creation, because the driver is loaded by then and can be pinned.
    PinLoadedLibraries();
    window->fullscreen_ = settings.fullscreen;
    // Swap intervals apply to the current context. vsync_ stays false when the driver refuses,
    // which lets the frame loop fall back to its own cap.
    window->vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    window->UpdateScreenSize();
    return window;
}

// The context goes before the window it was made for, and SDL's video after both; the checks allow
// for an Open that stopped half way.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    // On failure fullscreen_ keeps its old value, so the next toggle tries the same switch again.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Window: cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
    UpdateScreenSize();
}

// Asks SDL on each call instead of caching, so the value is right even before a resize event has
// been handled.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

// Mouse events use this unit; dividing the drawable width by it gives the pump its scale.
int Window::widthPoints() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::heightPoints() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void Window::UpdateScreenSize() { Screen::SetSize(drawableWidth(), drawableHeight()); }

std::uint32_t Window::id() const { return SDL_GetWindowID(window_); }

// Needs a current context, since the driver may return different addresses for different contexts.
void* Window::GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

// True means that the system accepted the request, not that a page was shown.
bool Window::OpenUrl(const std::string& address) {
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    Log::Error("Window: SDL could not open '" + address + "': " + SDL_GetError());
    return false;
}

}  // namespace qm
