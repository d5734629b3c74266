/*
 * Plays sprite clips for a character's animation states. The event handler only stores each state
 * and its priority in two parallel queues; OnUpdate takes at most one pair per frame, finds its
 * clip through a lookup indexed by state, and plays it or lets the current clip finish. The queues
 * must be filled and emptied together, or priorities would go to the wrong states.
 */
#include "framework/animation/legacy_animation_bridge.hpp"

#include "framework/animation/animation_state_extensions.hpp"
#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_STRUCT(LegacyAnimation, HOST_FIELD(state), HOST_FIELD(clip));
HOST_REGISTER(LegacyAnimationBridge, "Kinetra::LegacyAnimationBridge", HOST_FIELD(animationData));

void LegacyAnimationBridge::OnStart() {
    myCharacter.Reset(GetComponentInParent<Kinetra::Character>());
    if (!myCharacter) {
        Host::Log::Error("Legacy Animation Bridge unable to find Character or Enemy reference");
    } else {
        stateChanges_ = myCharacter->ChangeAnimationState.Subscribe(
            this, [this](Host::Object*, const AnimationEventArgs& args) {
                // A full queue drops its oldest request, so the newest one gets in.
                if (queuedStates.Full()) {
                    queuedStates.Dequeue();
                    queuedPriorities.Dequeue();
                }
                queuedStates.Enqueue(args.State);
                queuedPriorities.Enqueue(args.Priority);
            });
    }
    myAnimator.Reset(GetComponentInChildren<Host::SpriteAnimator>());
    if (!myAnimator)
        Host::Log::Error("Legacy Animation Bridge unable to find a SpriteAnimator in its children");

    animationLookup_.assign(AnimationStateExtensions::kCount, nullptr);
    for (const auto& a : animationData) {
        const int i = AnimationStateExtensions::IndexOf(a.state);
        if (i < 0) continue;
        // Points into `animationData`, so that vector must not be resized or reassigned after
        // start.
        animationLookup_[static_cast<size_t>(i)] = &a; // a later entry for a state wins, as in a map
        if (myAnimator && !myAnimator->HasClip(a.clip))
            Host::Log::Warning("Legacy Animation Bridge: no clip '" + a.clip +
                               "' for AnimationState: " + AnimationStateExtensions::AsString(a.state));
    }
    state = Kinetra::AnimationState::NONE;
    // Lets a first request of priority 0 or more play at once.
    priority = -1;
}

void LegacyAnimationBridge::OnDestroy() {
    stateChanges_.Disconnect();
}

// The size check covers a call made before OnStart has filled the lookup.
const LegacyAnimation* LegacyAnimationBridge::Find(Kinetra::AnimationState s) const {
    const int i = AnimationStateExtensions::IndexOf(s);
    return i >= 0 && static_cast<size_t>(i) < animationLookup_.size() ? animationLookup_[static_cast<size_t>(i)]
                                                                     : nullptr;
}

void LegacyAnimationBridge::OnUpdate() {
    Host::SpriteAnimator* animator = myAnimator.Get();
    // While the framework is paused the queue waits with the frozen animator.
    if (!animator || queuedStates.Empty() || TimeManager::Paused()) return;
    const Kinetra::AnimationState next = queuedStates.Peek();
    const LegacyAnimation* entry = Find(next);
    if (!entry) {
        Host::Log::Warning("Unable to find an animation for AnimationState: " +
                           AnimationStateExtensions::AsString(next));
        // Forgets the current state and its priority, so the next request need not wait; the
        // unplayable pair is dropped, or it would block the queue.
        state = Kinetra::AnimationState::NONE;
        priority = -1;
        queuedStates.Dequeue();
        queuedPriorities.Dequeue();
        return;
    }
    const int nextPriority = queuedPriorities.Peek();
    // Only a lower priority waits: with 5 playing, a 3 is held while the clip is at 0.4 of 1.0
    // seconds, whereas a 5 or 7 cuts in.
    if (nextPriority < priority) {
        const LegacyAnimation* current = Find(state);
        const Host::SpriteClip* clip = animator->CurrentClip();
        // The wait applies only while the clip of `state` is the one running; the length test also
        // prevents a division by zero. Returning here leaves the pair queued for the next frame.
        if (current && animator->IsPlaying() && clip && clip->name == current->clip && clip->Length() > 0 &&
            animator->ClipTime() / clip->Length() < 1)
            return; // the running clip plays through once first
    }
    animator->Play(entry->clip);
    state = next;
    priority = nextPriority;
    queuedStates.Dequeue();
    queuedPriorities.Dequeue();
}

} // namespace Kinetra
