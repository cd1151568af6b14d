/*
 * Keeps one picture size for the whole process in a function-local static, created on first use
 * and held at 1×1 or more.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

namespace qm {
namespace {
struct Size {
    int width = 1280;
    int height = 720;
};
Size& Current() {
    static Size size;
    return size;
}
}  // namespace

int Screen::width() { return Current().width; }
int Screen::height() { return Current().height; }
void Screen::SetSize(int width, int height) {
    Current().width = std::max(1, width);
    Current().height = std::max(1, height);
}

}  // namespace qm
