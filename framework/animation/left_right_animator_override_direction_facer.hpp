#pragma once
#include "host/anim/animator.hpp"
#include "host/core/component.hpp"
#include "host/core/math.hpp"

namespace Kinetra {

class IMob;
class IAnimationBridge;

// Faces a character whose art is drawn for each side: facing right the animator runs its own
// controller, facing left the override set `controller`, and the bridge replays its state in
// the set it lands in. With `flipSpriteOffset` the object's x offset is mirrored as well.
class LeftRightAnimatorOverrideDirectionFacer : public Host::Component {
public:
    Host::AnimatorControllerRef controller; // for facing left (right with flipLeftAndRight)
    bool flipLeftAndRight = false;
    bool flipSpriteOffset = false;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Host::AnimatorControllerRef defaultController;
    Host::Ref<IMob> animatable;
    Host::Vector3 cachedOffset;
    Host::Ref<Host::Animator> myAnimator;
    Host::Ref<IAnimationBridge> bridge;
};

} // namespace Kinetra
