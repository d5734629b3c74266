/*
 * Chooses an animator state name for each state change, a transition's own name where one is
 * listed, and plays the names in order by priority. OnStart builds the transition names;
 * AnimationStateChanged looks up the name by the previous and the new state and queues a pointer
 * to it with its priority; OnUpdate takes at most one pair off the queues per frame. The names are
 * not copied, so transitionNames_ must not be rebuilt while a pointer into it is still queued or
 * played.
 */
#include "framework/animation/rovant_animation_bridge_2d_with_transitions.hpp"

#include "framework/animation/animation_state_extensions.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_STRUCT(AnimationTransitionMapping, HOST_FIELD(previousState), HOST_FIELD(newState));
HOST_REGISTER(RovantAnimationBridge_2DWithTransitions, "Kinetra::RovantAnimationBridge_2DWithTransitions",
              HOST_FIELD(mappings), HOST_FIELD(transitions));

void RovantAnimationBridge_2DWithTransitions::OnStart() {
    StartBridge("Rovant Animation Bridge (2D) unable to find Character or Enemy reference",
                "Rovant Animation Bridge (2D) unable to find an Animator in its children");
    transitionNames_.clear();
    for (const AnimationTransitionMapping& t : transitions)
        transitionNames_.push_back(AnimationStateExtensions::AsString(t.previousState) + "_TO_" +
                                   AnimationStateExtensions::AsString(t.newState));
    queuedNames.Clear();
    queuedPriorities.Clear();
    played = nullptr;
    priority = -1;
}

const std::string& RovantAnimationBridge_2DWithTransitions::Played() const {
    static const std::string none;
    return played ? *played : none;
}

const std::string& RovantAnimationBridge_2DWithTransitions::NameFor(Kinetra::AnimationState previous,
                                                                    Kinetra::AnimationState next) const {
    // The first matching entry wins. Both sizes are checked because transitions is public and may
    // grow after OnStart has built the names.
    for (size_t i = 0; i < transitions.size() && i < transitionNames_.size(); ++i)
        if (transitions[i].previousState == previous && transitions[i].newState == next) return transitionNames_[i];
    return AnimationStateExtensions::AsString(next);
}

void RovantAnimationBridge_2DWithTransitions::AnimationStateChanged(const AnimationEventArgs& args) {
    const std::string& name = NameFor(args.PreviousState, args.State);
    // As in the plain bridge, compared with the newest entry.
    if (queuedNames.Empty() || *queuedNames.Back() != name) {
        queuedNames.Enqueue(&name); // both queues drop their oldest entry when full
        queuedPriorities.EnqueueAndPromote(args.Priority);
    }
    // Called for a repeated name too, since the override name can change while the state stays.
    SwitchOverride(args.OverrideState, played);
}

void RovantAnimationBridge_2DWithTransitions::Reset() {
    Host::Animator* animator = myAnimator.Get();
    if (animator && played) animator->Play(*played, 0, animator->NormalizedTime());
}

void RovantAnimationBridge_2DWithTransitions::OnUpdate() {
    Host::Animator* animator = myAnimator.Get();
    if (!animator || queuedNames.Empty() || TimeManager::Paused()) return;
    // A transition state moves on by itself, so the wait for the name just played lasts one
    // animator update, as the plain bridge's does.
    if (played && !PlayedStateHadItsUpdate() && !animator->IsCurrentState(*played)) return;
    const int nextPriority = queuedPriorities.Peek();
    // A running priority of 5 holds back a 0 until its animation has played through once, unless
    // the running state loops: then the 0 need not wait for the end.
    if (nextPriority < priority && animator->NormalizedTime() < 1 && !animator->CurrentStateLoops()) return;
    played = queuedNames.Dequeue();
    priority = nextPriority;
    queuedPriorities.Dequeue();
    PlayState(*played);
}

} // namespace Kinetra
