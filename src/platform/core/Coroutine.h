#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace qm {

/// Waits `seconds` of frame time (at least until the next frame).
struct WaitForSeconds {
    float seconds;
};
/// Waits until the next frame.
struct NextFrame {};
/// Waits until `condition` holds, checked once per frame.
struct WaitUntil {
    std::function<bool()> condition;
};

/// A routine run by the engine on a component (Component::StartCoroutine).
/// Write it as a member returning Coroutine and wait with
/// `co_await WaitForSeconds{0.5f}` or `co_await NextFrame{}`.
class Coroutine {
public:
    struct promise_type {
        enum class Wait { None, Frames, Until };
        Wait wait = Wait::None;
        double resumeAt = 0.0;         // engine time, seconds
        std::int64_t resumeFrame = 0;  // earliest frame
        std::function<bool()> until;

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }  // game code does not throw

        std::suspend_always await_transform(WaitForSeconds request);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil request);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle handle) : handle_(handle) {}
    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }

    /// Hands the frame over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

}  // namespace qm
