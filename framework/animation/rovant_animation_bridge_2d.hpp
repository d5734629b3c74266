#pragma once
#include <optional>
#include <string>

#include "framework/animation/animator_bridge_base.hpp"
#include "framework/animation/priority_queue.hpp"
#include "framework/core/animation_state.hpp"

namespace Kinetra {

// Plays the animation states of the character or enemy on its object (or a parent) on the
// state-machine animator in its children, one queued state per frame. A state of lower
// priority than the one playing waits until that one has played through once. Override names
// switch the animator between its own controller and the mapped override sets, keeping the
// state and its time.
class RovantAnimationBridge_2D : public AnimatorBridgeBase {
public:
    // States queued beyond this drop the oldest: the newest ones are what the mob shows now.
    static constexpr int kMaxQueuedStates = PriorityQueue::kCapacity;

    // ---- IAnimationBridge
    // Replays the state last played at the animator's current time.
    void Reset() override;

    // The state last played and its priority (NONE and -1 before any).
    Kinetra::AnimationState State() const { return state; }
    int Priority() const { return priority; }
    int QueuedStateCount() const { return queuedStates.Count(); }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void AnimationStateChanged(const AnimationEventArgs& args) override;

private:
    void Take(Kinetra::AnimationState next, int nextPriority);

    Kinetra::AnimationState state = Kinetra::AnimationState::NONE;
    FixedQueue<Kinetra::AnimationState, kMaxQueuedStates> queuedStates;
    int priority = -1;
    PriorityQueue queuedPriorities;
};

} // namespace Kinetra
