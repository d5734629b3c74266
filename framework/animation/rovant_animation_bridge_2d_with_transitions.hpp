#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/animation/animator_bridge_base.hpp"
#include "framework/animation/priority_queue.hpp"
#include "framework/core/animation_state.hpp"

namespace Kinetra {

// A change from one state to another that has an animation of its own: the animator state
// "PREVIOUS_TO_NEW" (say "FALL_TO_IDLE" for a landing) is played in place of the new state's.
struct AnimationTransitionMapping {
    Kinetra::AnimationState previousState = Kinetra::AnimationState::NONE;
    Kinetra::AnimationState newState = Kinetra::AnimationState::NONE;
};

// The state-machine bridge with transition animations: it queues animator state names, the
// transition's name when a change matches an entry of `transitions`, else the new state's.
// The animator's own transitions take a transition state on to the state it leads to.
class RovantAnimationBridge_2DWithTransitions : public AnimatorBridgeBase {
public:
    static constexpr int kMaxQueuedNames = PriorityQueue::kCapacity;

    std::vector<AnimationTransitionMapping> transitions;

    // Replays the name last played at the animator's current time.
    void Reset() override;

    // The animator state name last played (empty before any) and its priority.
    const std::string& Played() const;
    int Priority() const { return priority; }
    int QueuedNameCount() const { return queuedNames.Count(); }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void AnimationStateChanged(const AnimationEventArgs& args) override;

private:
    const std::string& NameFor(Kinetra::AnimationState previous, Kinetra::AnimationState next) const;

    // Names point into the state-name table or into transitionNames_, which are built on start.
    const std::string* played = nullptr;
    FixedQueue<const std::string*, kMaxQueuedNames> queuedNames;
    int priority = -1;
    PriorityQueue queuedPriorities;
    std::vector<std::string> transitionNames_; // parallel to `transitions`
};

} // namespace Kinetra
