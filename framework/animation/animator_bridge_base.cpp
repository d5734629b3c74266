/*
 * Connects a mob's state-change events to an animator and swaps the animator's controller by
 * override name. StartBridge has to run first, as it records the default controller and builds the
 * lookup that SwitchOverride reads.
 */
#include "framework/animation/animator_bridge_base.hpp"

#include "framework/core/mob.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_STRUCT(AnimatorControllerMapping, HOST_FIELD(overrrideState), HOST_FIELD(controller));

void AnimatorBridgeBase::StartBridge(const char* missingMob, const char* missingAnimator) {
    myCharacter.Reset(GetComponentInParent<IMob>());
    if (!myCharacter) {
        Host::Log::Error(missingMob);
    } else {
        stateChanges_ = myCharacter->ChangeAnimationStateEvent().Subscribe(
            this, [this](Host::Object*, const AnimationEventArgs& args) { AnimationStateChanged(args); });
    }
    myAnimator.Reset(GetComponentInChildren<Host::Animator>());
    if (!myAnimator)
        Host::Log::Error(missingAnimator);
    else
        defaultController = myAnimator->Controller();

    animationStateOverrideLookup.clear();
    // emplace keeps an existing key, so the first of two mappings with the same name wins.
    for (const auto& m : mappings)
        animationStateOverrideLookup.emplace(m.overrrideState, m.controller);

    pauses_.Listen(
        this, [this] { animatorFreeze_.Freeze(myAnimator.Get()); }, [this] { animatorFreeze_.Thaw(myAnimator.Get()); });
}

void AnimatorBridgeBase::OnDestroy() {
    stateChanges_.Disconnect();
    pauses_.Stop();
}

// Goes from 0 to 1 and stops there; a disabled animator leaves it at 0, since it has not shown the
// played state yet.
void AnimatorBridgeBase::OnLateUpdate() {
    if (animatorUpdatesSincePlay_ == 0 && myAnimator && myAnimator->IsActiveAndEnabled()) ++animatorUpdatesSincePlay_;
}

const Host::AnimatorControllerRef* AnimatorBridgeBase::OverrideTarget(const std::optional<std::string>& overrideState) const {
    // Comes before the test for no override, so without mappings the controller is never switched,
    // not even back to the default.
    if (animationStateOverrideLookup.empty()) return nullptr;
    if (!overrideState) return &defaultController;
    auto it = animationStateOverrideLookup.find(*overrideState);
    return it == animationStateOverrideLookup.end() ? nullptr : &it->second;
}

void AnimatorBridgeBase::SwitchOverride(const std::optional<std::string>& overrideState, const std::string* playing) {
    Host::Animator* animator = myAnimator.Get();
    const Host::AnimatorControllerRef* target = OverrideTarget(overrideState);
    if (!animator || !target || animator->Controller() == *target) return;
    // Read before the switch, so the state resumes where the old set had got to.
    const float time = animator->NormalizedTime();
    animator->Controller(*target);
    if (playing) animator->Play(*playing, 0, time);
}

void AnimatorBridgeBase::PlayState(std::string_view state) {
    if (Host::Animator* animator = myAnimator.Get()) animator->Play(state);
    // Restarts the wait that PlayedStateHadItsUpdate reports on.
    animatorUpdatesSincePlay_ = 0;
}

} // namespace Kinetra
