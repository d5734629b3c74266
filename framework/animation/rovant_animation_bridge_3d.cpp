/*
 * Passes the character's state changes, velocity and facing to the animator as parameters.
 * AnimationStateChanged either applies a change at once or, with ensureStatePlaysForOneFrame,
 * keeps it in queuedState until OnUpdate has seen the current state in the animator. SwitchSet
 * then changes the controller if the override name calls for it, and Respawned puts the default
 * one back.
 */
#include "framework/animation/rovant_animation_bridge_3d.hpp"

#include "framework/animation/animation_state_extensions.hpp"
#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(RovantAnimationBridge_3D, "Kinetra::RovantAnimationBridge_3D", HOST_FIELD(mappings),
              HOST_FIELD(ensureStatePlaysForOneFrame));
HOST_REGISTER(RovantAnimationBridge_3DExtraParams, "Kinetra::RovantAnimationBridge_3DExtraParams",
              HOST_BASE(RovantAnimationBridge_3D));

void RovantAnimationBridge_3D::OnStart() {
    StartBridge("Rovant Animation Bridge (3D) unable to find Character or Enemy reference",
                "Rovant Animation Bridge (3D) unable to find an Animator in its children");
    if (auto* character = dynamic_cast<Character*>(myCharacter.Get()))
        respawns_ = character->Respawned.Subscribe(this, [this](Host::Object*, const CharacterEventArgs&) { Respawned(); });
    state = queuedState = Kinetra::AnimationState::NONE;
    hasPlayed = false;
}

void RovantAnimationBridge_3D::OnDestroy() {
    respawns_.Disconnect();
    AnimatorBridgeBase::OnDestroy();
}

void RovantAnimationBridge_3D::Apply(Kinetra::AnimationState previous, Kinetra::AnimationState next) {
    state = next;
    queuedState = Kinetra::AnimationState::NONE;
    hasPlayed = false;
    if (Host::Animator* animator = myAnimator.Get()) {
        animator->SetInteger("PreviousState", static_cast<int>(previous));
        animator->SetInteger("State", static_cast<int>(next));
        animator->SetBool("HasPlayed", false);
    }
}

void RovantAnimationBridge_3D::AnimationStateChanged(const AnimationEventArgs& args) {
    // There is one slot only, so a later change replaces the one held: with JUMP not yet shown,
    // FALL and then IDLE leave IDLE, which is applied with JUMP as its previous state.
    if (ensureStatePlaysForOneFrame && state != Kinetra::AnimationState::NONE && !hasPlayed)
        queuedState = args.State;
    else
        Apply(args.PreviousState, args.State);
    SwitchSet(args.OverrideState);
}

void RovantAnimationBridge_3D::SwitchSet(const std::optional<std::string>& overrideState) {
    Host::Animator* animator = myAnimator.Get();
    const Host::AnimatorControllerRef* target = OverrideTarget(overrideState);
    if (!animator || !target || animator->Controller() == *target) return;
    // Read before the controller is replaced. A clip of length 0.2 starts again at 0, one of
    // length 1 goes on from its present time.
    const float time = animator->CurrentClipLength() < OneShotLength ? 0.0f : animator->NormalizedTime();
    animator->Controller(*target);
    // The state goes on rather than changes, so it stands as both previous and current. The
    // hasPlayed member is left alone, so a held change still waits for OnUpdate.
    animator->SetInteger("PreviousState", static_cast<int>(state));
    animator->SetInteger("State", static_cast<int>(state));
    animator->SetBool("HasPlayed", true);
    // No aimer: the plain name, never the "_UP" or "_DOWN" form.
    if (state != Kinetra::AnimationState::NONE) animator->Play(AnimationStateExtensions::AsString(state), 0, time);
}

void RovantAnimationBridge_3D::Reset() {
    Host::Animator* animator = myAnimator.Get();
    if (animator && state != Kinetra::AnimationState::NONE)
        animator->Play(AnimationStateExtensions::AsString(state), 0, animator->NormalizedTime());
}

void RovantAnimationBridge_3D::Respawned() {
    Host::Animator* animator = myAnimator.Get();
    if (!animator) return;
    // The controller goes first, so that the parameters and Play below act on the default set and
    // not on an override.
    animator->Controller(defaultController);
    animator->SetInteger("PreviousState", 0);
    animator->SetInteger("State", 0);
    animator->SetBool("HasPlayed", false);
    animator->Play(AnimationStateExtensions::AsString(Kinetra::AnimationState::IDLE));
}

void RovantAnimationBridge_3D::OnUpdate() {
    Host::Animator* animator = myAnimator.Get();
    IMob* mob = myCharacter.Get();
    if (!animator || TimeManager::Paused()) return;
    // The controller needs a state of this name: if it is never the current one, hasPlayed stays
    // false and a held change stays held.
    if (ensureStatePlaysForOneFrame && !hasPlayed && state != Kinetra::AnimationState::NONE &&
        animator->IsCurrentState(AnimationStateExtensions::AsString(state))) {
        hasPlayed = true;
        animator->SetBool("HasPlayed", true);
        // Apply takes its arguments by value, which matters here because it overwrites both
        // members passed.
        if (queuedState != Kinetra::AnimationState::NONE) Apply(state, queuedState);
    }
    if (!mob) return;
    animator->SetFloat("VelocityX", mob->Velocity().x);
    animator->SetFloat("VelocityY", mob->Velocity().y);
    animator->SetInteger("FacingDirection", mob->FacingDirection());
}

void RovantAnimationBridge_3DExtraParams::OnUpdate() {
    RovantAnimationBridge_3D::OnUpdate();
    Host::Animator* animator = Animator();
    // The base step does not tell whether it returned early, so the animator, mob and pause checks
    // are made again.
    if (animator && myCharacter && !TimeManager::Paused()) animator->SetFloat("SlopeRotation", myCharacter->SlopeActualRotation());
}

} // namespace Kinetra
