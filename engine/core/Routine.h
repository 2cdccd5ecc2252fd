#pragma once
// Routines: C++ coroutines that wait a frame, seconds of scaled or real time, or a condition.
//   Routine Blink() { while (true) { co_await WaitSeconds{0.5f}; Toggle(); } }
// A Routine is inert until started on a component (Component::StartRoutine).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace wisp {

struct RoutineWait {
    enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Until };
    Kind kind = Kind::NextFrame;
    double seconds = 0;
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return bool(_h); }
    Handle Release() { return std::exchange(_h, {}); }

private:
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
} // namespace detail

// co_await NextFrame{};
struct NextFrame {
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::NextFrame, 0, {}}}; }
};
// co_await WaitSeconds{1.0f}; scaled game time: stands still at time scale 0.
struct WaitSeconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::ScaledSeconds, seconds, {}}}; }
};
// co_await WaitRealSeconds{1.0f}; real time, never scaled.
struct WaitRealSeconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::RealSeconds, seconds, {}}}; }
};
// co_await WaitUntil{[]{ return done; }}; checked once per frame.
struct WaitUntil {
    std::function<bool()> condition;
    detail::WaitAwaiter operator co_await() const { return {{RoutineWait::Kind::Until, 0, condition}}; }
};

// Names one started routine. Default-constructed handles name none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace wisp
