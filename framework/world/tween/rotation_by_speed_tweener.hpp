#pragma once
#include "framework/world/tween/tweener.hpp"
#include "host/core/math.hpp"
#include "host/core/ref.hpp"
#include "host/core/transform.hpp"

namespace Kinetra::Tween {

// Spins a transform at given rates (degrees per second; the z rate turns it in the plane) for
// a given time, eased.
class RotationBySpeedTweener : public TweenerBase<Host::Transform*, Host::Vector3> {
public:
    Host::Vector3 rotationRates;
    float time = 0;
    Host::Ref<Host::Transform> target;
    Callback callback;
    TweenMode easing = TweenMode::LINEAR;

    void TweenWithTime(TweenMode mode, Host::Transform* target, Host::Vector3 rotationRates, float time,
                       Callback callback) override;
    void TweenWithRate(TweenMode mode, Host::Transform* target, Host::Vector3 rotationRates, float rate,
                       Callback callback) override;

private:
    Host::Routine DoTween();
};

} // namespace Kinetra::Tween
