/*
 * Reads a window's icon back from the X server through SDL's native window handle, and copies the
 * property into a vector the caller owns.
 */
#include "X11Icon.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace qm::testing {

std::vector<unsigned long> X11WindowIcon(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version field to learn which struct layout the caller was built with, so it
    // is filled before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    Display* display = info.info.x11.display;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, info.info.x11.window, icon, 0, 1 << 20, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) != Success ||
        !data) {
        return {};
    }
    // Format-32 properties come as longs, whatever their width.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    std::vector<unsigned long> result(values, values + count);
    XFree(data);
    return result;
}

}  // namespace qm::testing
