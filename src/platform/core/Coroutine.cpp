#include "platform/core/Coroutine.h"

#include "platform/core/Time.h"

namespace qm {

// Every wait lasts at least until the next frame, as a zero-second wait would
// otherwise resume in the frame that started it.
std::suspend_always Coroutine::promise_type::await_transform(WaitForSeconds request) {
    wait = Wait::Frames;
    resumeAt = Time::timeAsDouble() + static_cast<double>(request.seconds);
    resumeFrame = Time::frameCount() + 1;
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frames;
    resumeAt = 0.0;
    resumeFrame = Time::frameCount() + 1;
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitUntil request) {
    wait = Wait::Until;
    until = std::move(request.condition);
    resumeFrame = Time::frameCount() + 1;
    return {};
}

}  // namespace qm
