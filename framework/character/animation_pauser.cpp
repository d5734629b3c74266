/*
 * Disables the object's animator and sprite animator when the game pauses and enables them again
 * when it resumes. The two froze flags record which of them this code switched off, so one that
 * was already disabled is not enabled by the resume. OnStart subscribes to both clock events and
 * OnDestroy disconnects them.
 */
#include "framework/character/animation_pauser.hpp"

#include "framework/character/time_manager.hpp"
#include "host/game_object.hpp"
#include "host/registry.hpp"

namespace Kinetra {

HOST_REGISTER(AnimationPauser, "Kinetra::AnimationPauser");

void AnimationPauser::OnStart() {
    myAnimator.Reset(GetComponent<Host::Animator>());
    mySpriteAnimator.Reset(GetComponent<Host::SpriteAnimator>());
    if (TimeManager* clock = TimeManager::Instance()) {
        pausedEvents =
            clock->GamePaused.Subscribe(this, [this](Host::Object*, const EventArgs&) { Paused(); });
        unpausedEvents =
            clock->GameUnPaused.Subscribe(this, [this](Host::Object*, const EventArgs&) { UnPaused(); });
    }
    // A pause that began before the subscription is picked up here.
    if (TimeManager::Paused()) Paused();
}

void AnimationPauser::OnDestroy() {
    // The handles know their events; tearing a scene down never has to find (or make) a clock.
    pausedEvents.Disconnect();
    unpausedEvents.Disconnect();
}

void AnimationPauser::Paused() {
    // A repeated pause finds the animator already off and leaves froze set.
    if (myAnimator && myAnimator->Enabled()) {
        myAnimator->Enabled(false);
        froze = true;
    }
    if (mySpriteAnimator && mySpriteAnimator->Enabled()) {
        mySpriteAnimator->Enabled(false);
        frozeSprites = true;
    }
}

void AnimationPauser::UnPaused() {
    if (froze && myAnimator) myAnimator->Enabled(true);
    if (frozeSprites && mySpriteAnimator) mySpriteAnimator->Enabled(true);
    froze = frozeSprites = false;
}

} // namespace Kinetra
