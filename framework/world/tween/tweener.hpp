#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "framework/core/time_manager.hpp"
#include "host/core/component.hpp"
#include "host/core/log.hpp"
#include "host/core/time.hpp"

namespace Kinetra::Tween {

enum class TweenMode : int32_t { SNAP = 0, LINEAR = 1, EASE_IN_OUT = 2 };

// Easing of a fraction t in [0, 1].
inline float Linear(float t) {
    return t;
}
inline float EaseInOut(float t) {
    return t * t * (3 - 2 * t);
}
inline float Ease(TweenMode mode, float t) {
    return mode == TweenMode::EASE_IN_OUT ? EaseInOut(t) : Linear(t);
}

// What every tweener offers: T the target kind, P the value kind. The call-back gets the
// target and the final value.
template <class T, class P> class ITweener {
public:
    using Callback = std::function<void(T, P)>;
    virtual ~ITweener() = default;
    virtual void TweenWithTime(TweenMode mode, T target, P destination, float time, Callback callback) = 0;
    virtual void TweenWithRate(TweenMode mode, T target, P destination, float rate, Callback callback) = 0;
    virtual bool Active() const = 0;
    virtual bool UseGameTime() const = 0;
    virtual void UseGameTime(bool value) = 0;
    virtual void Stop() = 0;
};

// What every tweener keeps alike: one running step, its Active flag and which clock it counts.
template <class T, class P> class TweenerBase : public Host::Component, public ITweener<T, P> {
public:
    bool Active() const override { return active_; }
    bool UseGameTime() const override { return useGameTime_; }
    void UseGameTime(bool value) override { useGameTime_ = value; }
    // Ends the running step without its call-back.
    void Stop() override {
        if (running_) StopRoutine(running_);
        running_ = {};
        active_ = false;
    }

protected:
    float FrameTime() const { return useGameTime_ ? TimeManager::FrameTime() : Host::Time::DeltaTime(); }
    // The step has ended: the next Stop leaves it alone.
    void Finished() {
        running_ = {};
        active_ = false;
    }
    bool active_ = false;
    bool useGameTime_ = false;
    Host::RoutineHandle running_;
};

namespace detail {

// Logs an unknown mode; the tween then runs linear.
inline void LogUnknownMode(TweenMode mode) {
    Host::Log::Error("No tween function available for mode: " + std::to_string(static_cast<int>(mode)));
}

inline bool KnownEasedMode(TweenMode mode) {
    return mode == TweenMode::LINEAR || mode == TweenMode::EASE_IN_OUT;
}

} // namespace detail

} // namespace Kinetra::Tween
