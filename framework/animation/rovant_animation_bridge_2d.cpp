#include "framework/animation/rovant_animation_bridge_2d.hpp"

#include "framework/animation/animation_state_extensions.hpp"
#include "framework/core/mob.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_STRUCT(AnimatorControllerMapping, HOST_FIELD(overrrideState), HOST_FIELD(controller));
HOST_REGISTER(RovantAnimationBridge_2D, "Kinetra::RovantAnimationBridge_2D", HOST_FIELD(mappings));

void RovantAnimationBridge_2D::OnStart() {
    myCharacter.Reset(GetComponentInParent<IMob>());
    if (!myCharacter) {
        Host::Log::Error("Rovant Animation Bridge (2D) unable to find Character or Enemy reference");
    } else {
        stateChanges_ = myCharacter->ChangeAnimationStateEvent().Subscribe(
            this, [this](Host::Object*, const AnimationEventArgs& args) { AnimationStateChanged(args); });
    }
    myAnimator.Reset(GetComponentInChildren<Host::Animator>());
    if (!myAnimator)
        Host::Log::Error("Rovant Animation Bridge (2D) unable to find an Animator in its children");
    else
        defaultController = myAnimator->Controller();

    animationStateOverrideLookup.clear();
    for (const auto& m : mappings)
        animationStateOverrideLookup.emplace(m.overrrideState, m.controller);

    queuedStates.Clear();
    queuedPriorities.Clear();
    state = Kinetra::AnimationState::NONE;
    priority = -1;

    pauses_.Listen(this, [this] { Paused(); }, [this] { UnPaused(); });
}

void RovantAnimationBridge_2D::OnDestroy() {
    stateChanges_.Disconnect();
    pauses_.Stop();
}

void RovantAnimationBridge_2D::Paused() { animatorFreeze_.Freeze(myAnimator.Get()); }

void RovantAnimationBridge_2D::UnPaused() { animatorFreeze_.Thaw(myAnimator.Get()); }

void RovantAnimationBridge_2D::AnimationStateChanged(const AnimationEventArgs& args) {
    // Compared with the newest entry: a change back to a state queued earlier (WALK behind a
    // queued JUMP) is a change the animator must still show.
    if (queuedStates.Empty() || queuedStates.Back() != args.State) {
        if (queuedStates.Full()) {
            queuedStates.Dequeue();
            queuedPriorities.Dequeue();
        }
        queuedStates.Enqueue(args.State);
        queuedPriorities.EnqueueAndPromote(args.Priority);
    }
    SwitchOverride(args.OverrideState);
}

void RovantAnimationBridge_2D::SwitchOverride(const std::optional<std::string>& overrideState) {
    Host::Animator* animator = myAnimator.Get();
    if (animationStateOverrideLookup.empty() || !animator) return;
    const Host::AnimatorControllerRef* target = &defaultController;
    if (overrideState) {
        auto it = animationStateOverrideLookup.find(*overrideState);
        if (it == animationStateOverrideLookup.end()) return; // an unmapped name changes nothing
        target = &it->second;
    }
    if (animator->Controller() == *target) return;
    const float time = animator->NormalizedTime();
    animator->Controller(*target);
    // The same state goes on at the same point in the other set.
    if (state != Kinetra::AnimationState::NONE)
        animator->Play(AnimationStateExtensions::AsString(state), 0, time);
}

void RovantAnimationBridge_2D::Reset() {
    Host::Animator* animator = myAnimator.Get();
    if (!animator || state == Kinetra::AnimationState::NONE) return;
    animator->Play(AnimationStateExtensions::AsString(state), 0, animator->NormalizedTime());
}

void RovantAnimationBridge_2D::Take(Kinetra::AnimationState next, int nextPriority) {
    state = next;
    priority = nextPriority;
    queuedStates.Dequeue();
    queuedPriorities.Dequeue();
}

void RovantAnimationBridge_2D::OnUpdate() {
    Host::Animator* animator = myAnimator.Get();
    // While the framework is paused the queue waits with the frozen animator.
    if (!animator || queuedStates.Empty() || TimeManager::Paused()) return;
    const Kinetra::AnimationState next = queuedStates.Peek();
    const int nextPriority = queuedPriorities.Peek();
    const std::string& nextName = AnimationStateExtensions::AsString(next);
    const bool showsNext = animator->IsCurrentState(nextName);

    if (state != Kinetra::AnimationState::NONE && !showsNext && animatorUpdatesSincePlay_ == 0 &&
        !animator->IsCurrentState(AnimationStateExtensions::AsString(state)))
        return; // the state just played has not had its animator update yet
    if (showsNext) {
        Take(next, nextPriority);
        return;
    }
    if (nextPriority < priority && animator->NormalizedTime() < 1) return; // let the running one finish once
    animator->Play(nextName);
    animatorUpdatesSincePlay_ = 0;
    Take(next, nextPriority);
}

void RovantAnimationBridge_2D::OnLateUpdate() {
    if (animatorUpdatesSincePlay_ == 0 && myAnimator && myAnimator->IsActiveAndEnabled())
        ++animatorUpdatesSincePlay_;
}

} // namespace Kinetra
