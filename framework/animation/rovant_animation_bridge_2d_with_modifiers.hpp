#pragma once
#include <array>
#include <string>
#include <vector>

#include "framework/animation/animator_bridge_base.hpp"
#include "framework/animation/priority_queue.hpp"
#include "framework/core/animation_state.hpp"

namespace Kinetra {

class ProjectileAimer;

// The state-machine bridge with aim and facing variants: a state of the up list plays
// "<STATE>_UP" while the aim points up (y >= 0.33), one of the down list "<STATE>_DOWN" while it
// points down (y <= -0.33), and one of the left-right list gains "_RIGHT" or "_LEFT" by the last
// facing. When the aim moves between up, level and down, the running state is announced again,
// so the animation changes form while the state stays.
class RovantAnimationBridge_2DWithModifiers : public AnimatorBridgeBase {
public:
    static constexpr int kMaxQueuedNames = PriorityQueue::kCapacity;
    static constexpr float kAimClassThreshold = 0.33f;

    std::vector<Kinetra::AnimationState> statesWithAimUpModifer;
    std::vector<Kinetra::AnimationState> statesWithAimDownModifer;
    std::vector<Kinetra::AnimationState> statesWithLeftRightModifer;

    void Reset() override;

    // The animator state name last played (empty before any) and its priority.
    const std::string& Played() const;
    int Priority() const { return priority; }
    int QueuedNameCount() const { return queuedNames.Count(); }
    // 1 up, -1 down, 0 level.
    static int AimClass(float aimY);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void AnimationStateChanged(const AnimationEventArgs& args) override;

private:
    // The names of a state that has modifiers: [aim class + 1][0 right, 1 left].
    struct Variants {
        Kinetra::AnimationState state = Kinetra::AnimationState::NONE;
        std::array<std::array<std::string, 2>, 3> names;
    };
    const std::string& NameFor(Kinetra::AnimationState state) const;
    int CurrentAimClass() const;

    Host::Ref<ProjectileAimer> aimer;
    std::vector<Variants> variants_; // built on start, so names are never built per frame
    const std::string* played = nullptr;
    FixedQueue<const std::string*, kMaxQueuedNames> queuedNames;
    int priority = -1;
    PriorityQueue queuedPriorities;
    int lastAimClass = 0;
    bool playedThisFrame = false;
    AnimationEventArgs again_; // the running state announced again, reused
};

} // namespace Kinetra
