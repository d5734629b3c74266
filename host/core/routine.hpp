#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace Host {

// What a suspended timed step waits for.
struct RoutineWake {
    enum class Kind { Frame, ScaledTime, RealTime, Until } kind = Kind::Frame;
    uint64_t frame = 0;   // earliest frame to resume in
    double time = 0;      // scaled or real time to reach
    std::function<bool()> until;
};

// Engine clock as seen by waits (defined by the engine).
uint64_t RoutineFrameNow();
double RoutineScaledNow();
double RoutineRealNow();

// A timed step: a C++20 coroutine owned by a component. Create one by calling a function
// that returns `Host::Routine`, and hand it to `Component::StartRoutine`.
class Routine {
public:
    struct promise_type {
        RoutineWake wake;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Frames come from per-size free lists, so a step started during play (an item's
        // blink, a delayed effect) reuses the memory of one that ended.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    // Puts `perClass` frames of each pooled size on this thread's free lists, up front, so the
    // first steps of a level allocate nothing either. An engine reserves a few when it starts.
    static void ReserveFrames(int perClass);
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Identifies a started timed step; 0 is none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct WakeAwaiter {
    RoutineWake wake;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wake = std::move(wake); }
    void await_resume() const noexcept {}
};
} // namespace detail

// Waits until the next frame.
inline detail::WakeAwaiter NextFrame() {
    return {{RoutineWake::Kind::Frame, RoutineFrameNow() + 1, 0, {}}};
}
// Waits `seconds` of scaled time, and at least one frame. Never ends while the time scale is 0.
inline detail::WakeAwaiter Seconds(float seconds) {
    return {{RoutineWake::Kind::ScaledTime, RoutineFrameNow() + 1, RoutineScaledNow() + seconds, {}}};
}
// Waits `seconds` of real (unscaled) time, and at least one frame.
inline detail::WakeAwaiter RealSeconds(float seconds) {
    return {{RoutineWake::Kind::RealTime, RoutineFrameNow() + 1, RoutineRealNow() + seconds, {}}};
}
// Waits until `condition` holds; it is tested once per frame, from the next frame on.
inline detail::WakeAwaiter Until(std::function<bool()> condition) {
    return {{RoutineWake::Kind::Until, RoutineFrameNow() + 1, 0, std::move(condition)}};
}

} // namespace Host
