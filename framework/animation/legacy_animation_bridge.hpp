#pragma once
#include <string>
#include <vector>

#include "framework/animation/animation_bridge.hpp"
#include "framework/core/animation_state.hpp"
#include "framework/core/character_events.hpp"
#include "framework/animation/priority_queue.hpp"
#include "host/anim/sprite_animator.hpp"
#include "host/core/component.hpp"
#include "host/core/event.hpp"

namespace Kinetra {

class Character;

// A state and the clip of the sprite-sheet animator's atlas that shows it. Looping is the
// clip's own (the atlas says); sprite sheets have no cross-fade.
struct LegacyAnimation {
    Kinetra::AnimationState state = Kinetra::AnimationState::IDLE;
    std::string clip;
};

// Plays the character's animation states as clips of the sprite-sheet animator in its
// children, one queued state per frame; a lower-priority state waits until the running clip
// has played through once (or stopped).
class LegacyAnimationBridge : public Host::Component, public IAnimationBridge {
public:
    static constexpr int kMaxQueuedStates = 8;

    std::vector<LegacyAnimation> animationData;

    void Reset() override {}
    Host::Animator* Animator() const override { return nullptr; }

    Kinetra::AnimationState State() const { return state; }
    int Priority() const { return priority; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    const LegacyAnimation* Find(Kinetra::AnimationState s) const;

    std::vector<const LegacyAnimation*> animationLookup_; // by state table index
    Host::Ref<Kinetra::Character> myCharacter;
    Host::Ref<Host::SpriteAnimator> myAnimator;
    Kinetra::AnimationState state = Kinetra::AnimationState::NONE;
    int priority = -1;
    FixedQueue<Kinetra::AnimationState, kMaxQueuedStates> queuedStates;
    FixedQueue<int, kMaxQueuedStates> queuedPriorities;
    Host::Connection stateChanges_;
};

} // namespace Kinetra
