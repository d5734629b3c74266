#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/animation/animation_bridge.hpp"
#include "framework/core/character_events.hpp"
#include "framework/core/pause_listener.hpp"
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

// What the state-machine bridges share: the mob they follow (on their object or a parent),
// the animator in their children, the override sets selected by override name, and the
// animator frozen through a framework pause.
class AnimatorBridgeBase : public Host::Component, public IAnimationBridge {
public:
    std::vector<AnimatorControllerMapping> mappings;

    Host::Animator* Animator() const override { return myAnimator.Get(); }

protected:
    // Finds the mob (logging `missingMob` as an error when there is none, and subscribing to
    // nothing then) and the animator, builds the override lookup and follows the pause.
    void StartBridge(const char* missingMob, const char* missingAnimator);
    void OnDestroy() override;
    // Counts the animator's updates since the last play (see PlayedStateHadItsUpdate).
    void OnLateUpdate() override;
    virtual void AnimationStateChanged(const AnimationEventArgs& args) = 0;

    // The set an override name selects: the animator's own controller for none, the mapped set
    // for a mapped name, nullptr (keep the current one) for an unmapped name or no mappings.
    const Host::AnimatorControllerRef* OverrideTarget(const std::optional<std::string>& overrideState) const;
    // Switches to the set `overrideState` selects when the animator is not on it, and goes on
    // with the state named `playing` (when there is one) at the same normalised time.
    void SwitchOverride(const std::optional<std::string>& overrideState, const std::string* playing);
    // Plays `state` on the animator and notes the play.
    void PlayState(std::string_view state);
    // A state just played shows after the animator's next update; one that still does not show
    // then never will (the controller has no such state, or moved on by a transition).
    bool PlayedStateHadItsUpdate() const { return animatorUpdatesSincePlay_ > 0; }

    std::map<std::string, Host::AnimatorControllerRef, std::less<>> animationStateOverrideLookup;
    Host::AnimatorControllerRef defaultController;
    Host::Ref<IMob> myCharacter;
    Host::Ref<Host::Animator> myAnimator;

private:
    int animatorUpdatesSincePlay_ = 1;
    PauseFreeze animatorFreeze_;
    PauseListener pauses_;
    Host::Connection stateChanges_;
};

} // namespace Kinetra
