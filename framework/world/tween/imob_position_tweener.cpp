/*
 * Drives a mob to a point by setting its velocity and translating it each frame. TweenWithTime
 * turns a time into a speed and hands over to TweenWithRate, which starts DoTween. The routine
 * measures the remaining offset afresh every frame, so a mob pushed off its line is steered back
 * toward the point. targetComponent_ refers to the same object as the raw target pointer and is
 * tested before each frame's use of it.
 */
#include "framework/world/tween/imob_position_tweener.hpp"

#include "host/core/registry.hpp"

namespace Kinetra::Tween {

HOST_REGISTER(IMobPositionTweener, "Kinetra::Tween::IMobPositionTweener");

void IMobPositionTweener::Snap(Host::Vector3 to, Callback& cb) {
    // A mob that is not a component is not moved here, but the callback still runs.
    if (Host::Component* c = targetComponent_.Get()) c->Transform().Position(to);
    if (cb) cb(target, to);
}

void IMobPositionTweener::TweenWithRate(TweenMode mode, IMob* mob, Host::Vector3 to, float rate,
                                        Callback cb) {
    Stop();
    target = mob;
    destination = to;
    speed = rate;
    callback = std::move(cb);
    targetComponent_ = dynamic_cast<Host::Component*>(mob);
    // At speed 0 the step still runs, never moving the mob, until the tween is stopped.
    if (rate == 0) Host::Log::Warning("Can't tween with speed of zero");
    if (!targetComponent_) {
        Host::Log::Warning("IMobPositionTweener doesn't now how to tween a target that isn't a Component");
        return;
    }
    if (mode == TweenMode::SNAP) {
        Snap(to, callback);
        return;
    }
    if (mode != TweenMode::LINEAR) detail::LogUnknownMode(mode);
    running_ = StartRoutine(DoTween());
}

void IMobPositionTweener::TweenWithTime(TweenMode mode, IMob* mob, Host::Vector3 to, float time,
                                        Callback cb) {
    auto* component = dynamic_cast<Host::Component*>(mob);
    if (mode == TweenMode::SNAP || (time <= 0 && component)) {
        // No time left to move in: put it there at once.
        Stop();
        target = mob;
        destination = to;
        callback = std::move(cb);
        targetComponent_ = component;
        Snap(to, callback);
        return;
    }
    // The distance is measured once, at the start: 6 units in a time of 2 give a speed of 3.
    const float distance = component ? Host::Vector3::Distance(component->Transform().Position(), to) : 0.0f;
    TweenWithRate(mode, mob, to, time > 0 ? distance / time : 0.0f, std::move(cb));
}

Host::Routine IMobPositionTweener::DoTween() {
    active_ = true;
    float previousFrame = 0;
    while (true) {
        if (!targetComponent_) co_return;
        const Host::Vector3 p = targetComponent_->Transform().Position();
        const Host::Vector3 offset = destination - p;
        const float length = offset.Magnitude();
        // previousFrame is 0 on the first pass, so only a mob already at the destination finishes
        // there.
        const float reach = speed * previousFrame;
        // At speed 3 after a frame of 0.02 the reach is 0.06, so a mob 0.05 away is placed on the
        // point instead of overshooting it. For speeds of zero or more this also keeps a zero
        // length out of the division below.
        if (length <= reach) {
            targetComponent_->Transform().Position(destination);
            Finished();
            if (Callback done = std::move(callback)) done(target, destination);
            co_return;
        }
        const Host::Vector3 u = offset * (1 / length);
        const float dt = FrameTime();
        target->SetVelocityX(u.x * speed);
        target->SetVelocityY(u.y * speed);
        target->Translate(u.x * speed * dt, u.y * speed * dt, true);
        co_await Host::NextFrame();
        previousFrame = dt;
    }
}

} // namespace Kinetra::Tween
