/*
 * Moves a transform in a straight line over a fixed time. TweenWithRate turns its speed into a
 * time and hands over to TweenWithTime, which either places the transform at once or starts
 * DoTween. The routine blends from the start position it recorded, so each frame overwrites
 * whatever else moved the transform meanwhile.
 */
#include "framework/world/tween/position_tweener.hpp"

#include "host/core/registry.hpp"

namespace Kinetra::Tween {

HOST_REGISTER(PositionTweener, "Kinetra::Tween::PositionTweener");

void PositionTweener::Snap(Host::Transform* t, Host::Vector3 to, Callback& cb) {
    if (t) t->Position(to);
    if (cb) cb(t, to);
}

void PositionTweener::TweenWithTime(TweenMode mode, Host::Transform* t, Host::Vector3 to, float seconds,
                                    Callback cb) {
    Stop();
    target = t;
    destination = to;
    time = seconds;
    callback = std::move(cb);
    // A null transform also ends here, so DoTween is started only with a transform to move; the
    // callback still runs.
    if (mode == TweenMode::SNAP || !t || time <= 0) {
        Snap(t, to, callback);
        return;
    }
    if (!detail::KnownEasedMode(mode)) detail::LogUnknownMode(mode);
    easing = mode == TweenMode::EASE_IN_OUT ? TweenMode::EASE_IN_OUT : TweenMode::LINEAR;
    const Host::Vector3 offset = to - t->Position();
    const float length = offset.Magnitude();
    direction = length > 0 ? offset * (1 / length) : Host::Vector3{};
    running_ = StartRoutine(DoTween());
}

void PositionTweener::TweenWithRate(TweenMode mode, Host::Transform* t, Host::Vector3 to, float rate,
                                    Callback cb) {
    if (rate == 0) {
        // No speed ever gets there: put it there at once.
        Host::Log::Warning("Can't tween with speed of zero");
        Stop();
        target = t;
        destination = to;
        callback = std::move(cb);
        Snap(t, to, callback);
        return;
    }
    speed = rate;
    const float distance = t ? Host::Vector3::Distance(t->Position(), to) : 0.0f;
    // The sign of the rate does not matter: 10 units at a rate of -5 take 2 seconds.
    TweenWithTime(mode, t, to, distance / std::fabs(rate), std::move(cb));
}

Host::Routine PositionTweener::DoTween() {
    active_ = true;
    Host::Transform* t = target.Get();
    const Host::Vector3 start = t->Position();
    float elapsed = 0;
    while (elapsed < time) {
        if (!target) co_return;
        target->Position(Host::Vector3::Lerp(start, destination, Ease(easing, elapsed / time)));
        co_await Host::NextFrame();
        elapsed += FrameTime();
    }
    Finished();
    if (!target) co_return;
    // The loop ends once elapsed reaches time, so its last blend falls short of the end; this
    // write lands exactly on it.
    target->Position(destination);
    if (Callback done = std::move(callback)) done(target.Get(), destination);
}

} // namespace Kinetra::Tween
