#pragma once

#include <vector>

struct SDL_Window;

namespace qm::testing {

/// The window's _NET_WM_ICON as the X server holds it: width, height, then
/// one ARGB value per pixel, rows from the top; empty when the window is not
/// on X11 or has no icon. (Apart from the tests, whose names X11's macros would clash with.)
std::vector<unsigned long> X11WindowIcon(SDL_Window* window);

}  // namespace qm::testing
