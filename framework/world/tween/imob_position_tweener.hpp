#pragma once
#include "framework/core/mob.hpp"
#include "framework/world/tween/tweener.hpp"
#include "host/core/math.hpp"

namespace Kinetra::Tween {

// Moves a character or an enemy to a point through its own motion: it sets the mob's velocity
// toward the point and moves it by it each frame, until the point is within a frame's reach.
class IMobPositionTweener : public TweenerBase<IMob*, Host::Vector3> {
public:
    Host::Vector3 destination;
    float speed = 0;
    IMob* target = nullptr;
    Callback callback;

    void TweenWithTime(TweenMode mode, IMob* target, Host::Vector3 destination, float time,
                       Callback callback) override;
    void TweenWithRate(TweenMode mode, IMob* target, Host::Vector3 destination, float speed,
                       Callback callback) override;

private:
    Host::Routine DoTween();
    void Snap(Host::Vector3 to, Callback& cb);
    Host::Ref<Host::Component> targetComponent_; // the target as a component, to see it go
};

} // namespace Kinetra::Tween
