#include "framework/animation/animation_pauser.hpp"

#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(AnimationPauser, "Kinetra::AnimationPauser");

void AnimationPauser::OnStart() {
    myAnimator.Reset(GetComponent<Host::Animator>());
    mySpriteAnimator.Reset(GetComponent<Host::SpriteAnimator>());
    pauses.Listen(this, [this] { Paused(); }, [this] { UnPaused(); });
}

void AnimationPauser::OnDestroy() { pauses.Stop(); }

void AnimationPauser::Paused() {
    animatorFreeze.Freeze(myAnimator.Get());
    spriteFreeze.Freeze(mySpriteAnimator.Get());
}

void AnimationPauser::UnPaused() {
    animatorFreeze.Thaw(myAnimator.Get());
    spriteFreeze.Thaw(mySpriteAnimator.Get());
}

} // namespace Kinetra
