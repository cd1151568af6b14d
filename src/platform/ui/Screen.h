#pragma once

#include "platform/math/Vector2.h"

namespace qm {

/// Size of the picture the game is drawn into, in pixels. The window
/// back-end sets it when the window is made or resized; headless runs and
/// tests set it themselves (1280×720 until then), so interface layout and hit
/// tests work the same without a window.
class Screen {
public:
    static int width();
    static int height();
    static Vector2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    /// Values below 1 become 1: a minimised window must not divide layouts by zero.
    static void SetSize(int width, int height);
};

}  // namespace qm
