/*
 * Spins a transform for a set time by adding a small turn each frame, with no final angle to
 * reach. TweenWithTime stores the rates and starts DoTween, which uses only the z rate.
 */
#include "framework/world/tween/rotation_by_speed_tweener.hpp"

#include "host/core/registry.hpp"

namespace Kinetra::Tween {

HOST_REGISTER(RotationBySpeedTweener, "Kinetra::Tween::RotationBySpeedTweener");

void RotationBySpeedTweener::TweenWithTime(TweenMode mode, Host::Transform* t, Host::Vector3 rates,
                                           float seconds, Callback cb) {
    if (active_) {
        Host::Log::Warning("You should stop the active tween before starting a new one");
        Stop();
    }
    if (mode == TweenMode::SNAP) {
        Host::Log::Warning("RotationBySpeedTweener doesn't support TweenMode.SNAP");
        return;
    }
    if (!detail::KnownEasedMode(mode)) detail::LogUnknownMode(mode);
    easing = mode == TweenMode::EASE_IN_OUT ? TweenMode::EASE_IN_OUT : TweenMode::LINEAR;
    target = t;
    rotationRates = rates;
    time = seconds;
    callback = std::move(cb);
    running_ = StartRoutine(DoTween());
}

void RotationBySpeedTweener::TweenWithRate(TweenMode, Host::Transform*, Host::Vector3, float, Callback) {
    Host::Log::Warning("You can't tween with rate on the RotationBySpeedTweener. Use tween with time and set "
                       "the rates in the rotationRates field.");
}

Host::Routine RotationBySpeedTweener::DoTween() {
    active_ = true;
    float elapsed = 0;
    while (elapsed < time) {
        const float dt = FrameTime();
        // The first pass turns nothing, which also keeps a zero t out of the division below.
        if (elapsed > 0 && target) {
            const float t = elapsed / time;
            // The rate is scaled by eased over plain progress, which is 1 when linear. Eased at t
            // 0.25 it is 0.15625 / 0.25 = 0.625, so a rate of 90 over a 0.02 frame turns 1.125
            // degrees.
            target->Rotate(rotationRates.z * (Ease(easing, t) / t) * dt);
        }
        elapsed += dt;
        co_await Host::NextFrame();
    }
    Finished();
    if (Callback done = std::move(callback)) done(target.Get(), rotationRates);
}

} // namespace Kinetra::Tween
