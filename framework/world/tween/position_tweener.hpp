/*
 * Holds the state of one transform move at a time, filled in by the Tween calls and read by the
 * routine across frames.
 */
#pragma once
#include "framework/world/tween/tweener.hpp"
#include "host/core/math.hpp"
#include "host/core/ref.hpp"
#include "host/core/transform.hpp"

namespace Kinetra::Tween {

// Moves a transform to a point in a given time or at a given speed.
class PositionTweener : public TweenerBase<Host::Transform*, Host::Vector3> {
public:
    Host::Vector3 destination;
    float speed = 0;
    // Length of the move in seconds; for a move given by rate, the distance divided by the
    // absolute rate.
    float time = 0;
    Host::Ref<Host::Transform> target;
    // Unit vector from start to destination, or zero when the two coincide.
    Host::Vector3 direction;
    Callback callback;
    TweenMode easing = TweenMode::LINEAR;

    void TweenWithTime(TweenMode mode, Host::Transform* target, Host::Vector3 destination, float time,
                       Callback callback) override;
    void TweenWithRate(TweenMode mode, Host::Transform* target, Host::Vector3 destination, float speed,
                       Callback callback) override;

private:
    Host::Routine DoTween();
    void Snap(Host::Transform* t, Host::Vector3 to, Callback& cb);
};

} // namespace Kinetra::Tween
