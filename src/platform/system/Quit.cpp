/*
 * Passes a quit request on to one replaceable handler.
 */
#include <utility>

#include "platform/core/Log.h"
#include "platform/system/System.h"

namespace qm {
namespace {

// A function-local static is built on first use, so a handler can be set even during static
// initialization.
std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}

}  // namespace

void System::Quit() {
    if (!Handler()) {
        Log::Error(
            "System::Quit: no quit handler is installed; the app sets one with System::SetQuitHandler");
        return;
    }
    Handler()();
}

void System::SetQuitHandler(std::function<void()> handler) { Handler() = std::move(handler); }

}  // namespace qm
