/*
 * Freezes the Animator and SpriteAnimator on its object when a pause begins and thaws them when it
 * ends, using references looked up once in OnStart and listening until OnDestroy.
 */
#include "framework/animation/animation_pauser.hpp"

#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(AnimationPauser, "Kinetra::AnimationPauser");

void AnimationPauser::OnStart() {
    myAnimator.Reset(GetComponent<Host::Animator>());
    mySpriteAnimator.Reset(GetComponent<Host::SpriteAnimator>());
    pauses_.Listen(this, [this] { Paused(); }, [this] { UnPaused(); });
}

void AnimationPauser::OnDestroy() { pauses_.Stop(); }

void AnimationPauser::Paused() {
    animatorFreeze_.Freeze(myAnimator.Get());
    spriteFreeze_.Freeze(mySpriteAnimator.Get());
}

void AnimationPauser::UnPaused() {
    animatorFreeze_.Thaw(myAnimator.Get());
    spriteFreeze_.Thaw(mySpriteAnimator.Get());
}

} // namespace Kinetra
