#pragma once
#include <map>
#include <string>
#include <vector>

#include "framework/animation/animation_bridge.hpp"
#include "framework/core/animation_state.hpp"
#include "framework/core/character_events.hpp"
#include "framework/core/pause_listener.hpp"
#include "framework/animation/priority_queue.hpp"
#include "host/anim/animator.hpp"
#include "host/core/component.hpp"
#include "host/core/event.hpp"

namespace Kinetra {

class IMob;

// An override name (as a character's OverrideState carries it) and the override set it selects.
struct AnimatorControllerMapping {
    std::string overrrideState;
    Host::AnimatorControllerRef controller;
};

// Plays the animation states of the character or enemy on its object (or a parent) on the
// state-machine animator in its children, one queued state per frame. A state of lower
// priority than the one playing waits until that one has played through once. Override names
// switch the animator between its own controller and the mapped override sets, keeping the
// state and its time.
class RovantAnimationBridge_2D : public Host::Component, public IAnimationBridge {
public:
    // States queued beyond this drop the oldest: the newest ones are what the mob shows now.
    static constexpr int kMaxQueuedStates = PriorityQueue::kCapacity;

    std::vector<AnimatorControllerMapping> mappings;

    // ---- IAnimationBridge
    // Replays the state last played at the animator's current time.
    void Reset() override;
    Host::Animator* Animator() const override { return myAnimator.Get(); }

    // The state last played and its priority (NONE and -1 before any).
    Kinetra::AnimationState State() const { return state; }
    int Priority() const { return priority; }
    int QueuedStateCount() const { return queuedStates.Count(); }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void AnimationStateChanged(const AnimationEventArgs& args);
    void SwitchOverride(const std::optional<std::string>& overrideState);
    void Take(Kinetra::AnimationState next, int nextPriority);
    void Paused();
    void UnPaused();

    std::map<std::string, Host::AnimatorControllerRef, std::less<>> animationStateOverrideLookup;
    Host::AnimatorControllerRef defaultController;
    Host::Ref<IMob> myCharacter;
    Host::Ref<Host::Animator> myAnimator;
    Kinetra::AnimationState state = Kinetra::AnimationState::NONE;
    FixedQueue<Kinetra::AnimationState, kMaxQueuedStates> queuedStates;
    int priority = -1;
    PriorityQueue queuedPriorities;

    // Animator updates seen since the last play: a played state that is still not shown after
    // one of them never will be (the controller has no such state), so the bridge goes on.
    int animatorUpdatesSincePlay_ = 0;
    PauseFreeze animatorFreeze_;
    PauseListener pauses_;
    Host::Connection stateChanges_;
};

} // namespace Kinetra
