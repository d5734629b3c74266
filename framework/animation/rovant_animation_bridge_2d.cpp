#include "framework/animation/rovant_animation_bridge_2d.hpp"

#include "framework/animation/animation_state_extensions.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(RovantAnimationBridge_2D, "Kinetra::RovantAnimationBridge_2D", HOST_FIELD(mappings));

void RovantAnimationBridge_2D::OnStart() {
    StartBridge("Rovant Animation Bridge (2D) unable to find Character or Enemy reference",
                "Rovant Animation Bridge (2D) unable to find an Animator in its children");
    queuedStates.Clear();
    queuedPriorities.Clear();
    state = Kinetra::AnimationState::NONE;
    priority = -1;
}

void RovantAnimationBridge_2D::AnimationStateChanged(const AnimationEventArgs& args) {
    // Compared with the newest entry: a change back to a state queued earlier (WALK behind a
    // queued JUMP) is a change the animator must still show.
    if (queuedStates.Empty() || queuedStates.Back() != args.State) {
        queuedStates.Enqueue(args.State); // both queues drop their oldest entry when full
        queuedPriorities.EnqueueAndPromote(args.Priority);
    }
    // The same state goes on at the same point in the other set.
    SwitchOverride(args.OverrideState,
                   state != Kinetra::AnimationState::NONE ? &AnimationStateExtensions::AsString(state) : nullptr);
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

    if (state != Kinetra::AnimationState::NONE && !showsNext && !PlayedStateHadItsUpdate() &&
        !animator->IsCurrentState(AnimationStateExtensions::AsString(state)))
        return; // the state just played has not had its animator update yet
    if (showsNext) {
        Take(next, nextPriority);
        return;
    }
    if (nextPriority < priority && animator->NormalizedTime() < 1) return; // let the running one finish once
    PlayState(nextName);
    Take(next, nextPriority);
}

} // namespace Kinetra
