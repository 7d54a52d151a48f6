#pragma once
// Stepped routines: C++20 coroutines that wait game seconds, real seconds, a frame, the end of the frame,
// a physics step, a condition, or another routine. The engine's scheduler owns and resumes them.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

namespace zb {

class Component;
class Scheduler;
struct RoutineEntry;

using RoutineId = std::uint64_t;

enum class WaitKind { None, Seconds, RealSeconds, Frame, EndOfFrame, PhysicsStep, Until, Child };

// What a routine waits for; made by the functions below and used with co_await.
struct Wait {
    WaitKind kind = WaitKind::None;
    double amount = 0;
    std::function<bool()> predicate;
};

inline Wait seconds(double s) {
    return {WaitKind::Seconds, s, {}};
}
inline Wait realSeconds(double s) {
    return {WaitKind::RealSeconds, s, {}};
}
inline Wait nextFrame() {
    return {WaitKind::Frame, 0, {}};
}
inline Wait endOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
inline Wait physicsStep() {
    return {WaitKind::PhysicsStep, 0, {}};
}
inline Wait until(std::function<bool()> condition) {
    return {WaitKind::Until, 0, std::move(condition)};
}

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        Wait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    struct ChildAwaiter {
        Handle child;
        bool finishedAtOnce = false;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineEntry* entry = nullptr; // set by the scheduler when the routine starts
        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        WaitAwaiter await_transform(Wait w) noexcept { return {std::move(w)}; }
        ChildAwaiter await_transform(Routine&& child) noexcept { return {child.release()}; }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.release()) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() noexcept {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    explicit operator bool() const { return bool(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

} // namespace zb
