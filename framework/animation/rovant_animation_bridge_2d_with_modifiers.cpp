/*
 * Turns state changes into animator state names that depend on aim and facing, and plays them in
 * order by priority. OnStart builds the names once; AnimationStateChanged picks one for the aim
 * and facing of that moment and queues a pointer to it beside its priority. OnUpdate plays at most
 * one queued name per frame; in a frame that played none, a changed aim class sends the current
 * state through AnimationStateChanged again. The two queues must be filled and emptied together,
 * or names would pair with the wrong priorities.
 */
#include "framework/animation/rovant_animation_bridge_2d_with_modifiers.hpp"

#include <algorithm>

#include "framework/animation/animation_state_extensions.hpp"
#include "framework/combat/projectile_aimer.hpp"
#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(RovantAnimationBridge_2DWithModifiers, "Kinetra::RovantAnimationBridge_2DWithModifiers",
              HOST_FIELD(mappings), HOST_FIELD(statesWithAimUpModifer), HOST_FIELD(statesWithAimDownModifer),
              HOST_FIELD(statesWithLeftRightModifer));

namespace {

bool Contains(const std::vector<AnimationState>& list, AnimationState s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

} // namespace

int RovantAnimationBridge_2DWithModifiers::AimClass(float y) {
    if (y >= kAimClassThreshold) return 1;
    if (y <= -kAimClassThreshold) return -1;
    return 0;
}

void RovantAnimationBridge_2DWithModifiers::OnStart() {
    StartBridge("Rovant Animation Bridge (2D) unable to find Character or Enemy reference",
                "Rovant Animation Bridge (2D) unable to find an Animator in its children");
    auto* mob = dynamic_cast<Host::Component*>(myCharacter.Get());
    aimer.Reset(mob ? mob->GetComponentInChildren<ProjectileAimer>() : nullptr);
    if (!aimer && (!statesWithAimUpModifer.empty() || !statesWithAimDownModifer.empty()))
        Host::Log::Warning("Can't use UP or DOWN modifiers as no aimer could be found");
    variants_.clear();
    auto add = [this](AnimationState s) {
        for (const Variants& v : variants_)
            if (v.state == s) return;
        Variants v;
        v.state = s;
        const std::string& plain = AnimationStateExtensions::AsString(s);
        // For WALK in the up and left-right lists, class 1 gives WALK_UP_RIGHT and WALK_UP_LEFT in
        // names[2], while classes 0 and -1 both give WALK_RIGHT and WALK_LEFT.
        for (int cls = -1; cls <= 1; ++cls) {
            std::string base = plain;
            if (cls == 1 && Contains(statesWithAimUpModifer, s)) base += "_UP";
            if (cls == -1 && Contains(statesWithAimDownModifer, s)) base += "_DOWN";
            const bool sided = Contains(statesWithLeftRightModifer, s);
            v.names[static_cast<size_t>(cls + 1)][0] = sided ? base + "_RIGHT" : base;
            v.names[static_cast<size_t>(cls + 1)][1] = sided ? base + "_LEFT" : base;
        }
        variants_.push_back(std::move(v));
    };
    for (const auto* list : {&statesWithAimUpModifer, &statesWithAimDownModifer, &statesWithLeftRightModifer})
        for (AnimationState s : *list)
            add(s);
    // Queued and played pointers may point into variants_, whose strings were just rebuilt, so
    // both are cleared.
    queuedNames.Clear();
    queuedPriorities.Clear();
    played = nullptr;
    priority = -1;
    lastAimClass = CurrentAimClass();
}

int RovantAnimationBridge_2DWithModifiers::CurrentAimClass() const {
    return aimer && myCharacter ? AimClass(aimer->GetAimDirection(myCharacter.Get()).y) : 0;
}

const std::string& RovantAnimationBridge_2DWithModifiers::Played() const {
    static const std::string none;
    return played ? *played : none;
}

const std::string& RovantAnimationBridge_2DWithModifiers::NameFor(AnimationState state) const {
    for (const Variants& v : variants_) {
        if (v.state != state) continue;
        const int side = myCharacter && myCharacter->LastFacedDirection() == 1 ? 0 : 1;
        return v.names[static_cast<size_t>(CurrentAimClass() + 1)][static_cast<size_t>(side)];
    }
    return AnimationStateExtensions::AsString(state);
}

void RovantAnimationBridge_2DWithModifiers::AnimationStateChanged(const AnimationEventArgs& args) {
    const std::string& name = NameFor(args.State);
    // As in the plain bridge, a repeat is compared with the newest entry.
    if (queuedNames.Empty() || *queuedNames.Back() != name) {
        queuedNames.Enqueue(&name); // both queues drop their oldest entry when full
        // Priorities 0 and 0 waiting when 10 arrives become 9, 9 and 10, so the earlier names need
        // not wait behind a running priority of 5.
        queuedPriorities.EnqueueAndPromote(args.Priority);
    }
    SwitchOverride(args.OverrideState, played);
}

void RovantAnimationBridge_2DWithModifiers::Reset() {
    Host::Animator* animator = myAnimator.Get();
    if (animator && played) animator->Play(*played, 0, animator->NormalizedTime());
}

void RovantAnimationBridge_2DWithModifiers::OnUpdate() {
    Host::Animator* animator = myAnimator.Get();
    if (!animator || TimeManager::Paused()) return;
    playedThisFrame = false;
    if (!queuedNames.Empty()) {
        // The wait for the name just played lasts one animator update, as in the plain bridge.
        const bool shown = !played || PlayedStateHadItsUpdate() || animator->IsCurrentState(*played);
        const int nextPriority = queuedPriorities.Peek();
        // A running priority of 10 holds back a 0 at time 0.4 and lets it go at 1; an equal or
        // higher priority cuts in without that wait. The initial priority of -1 lets a first name
        // of priority 0 or more through.
        if (shown && (nextPriority >= priority || animator->NormalizedTime() >= 1)) {
            played = queuedNames.Dequeue();
            priority = nextPriority;
            queuedPriorities.Dequeue();
            PlayState(*played);
            playedThisFrame = true;
        }
    }
    if (!aimer || !myCharacter) return;
    const int cls = CurrentAimClass();
    if (cls != lastAimClass && !playedThisFrame) {
        static const std::optional<std::string> none;
        auto* c = dynamic_cast<Character*>(myCharacter.Get());
        const AnimationState state = myCharacter->AnimationState();
        // The state is both the previous and the new one, so only its form can differ. The queue
        // step has already run, so a name added here plays in the next update at the earliest.
        again_.UpdateAnimationEventArgs(state, state, c ? c->OverrideState() : none);
        // Without a Character to ask, the running priority is used again, which is enough to cut
        // in on the running name.
        again_.Priority = c ? c->AnimationPriority() : priority;
        AnimationStateChanged(again_);
    }
    lastAimClass = cls;
}

} // namespace Kinetra
