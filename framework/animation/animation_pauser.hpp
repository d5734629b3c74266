#pragma once
#include "host/anim/animator.hpp"
#include "host/anim/sprite_animator.hpp"
#include "framework/core/pause_listener.hpp"
#include "host/core/component.hpp"

namespace Kinetra {

// Freezes the animators on its object while the framework is paused, so a character whose
// frame step stands still does not keep animating. Takes the state-machine animator, and the
// sprite-sheet animator when there is one (a clip-driven character has no other pause).
class AnimationPauser : public Host::Component {
public:
    Host::Animator* Animator() const { return myAnimator.Get(); }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void Paused();
    void UnPaused();

    Host::Ref<Host::Animator> myAnimator;
    Host::Ref<Host::SpriteAnimator> mySpriteAnimator;
    PauseFreeze animatorFreeze_, spriteFreeze_;
    PauseListener pauses_;
};

} // namespace Kinetra
