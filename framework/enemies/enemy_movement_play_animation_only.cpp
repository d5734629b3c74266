/*
 * Lets an enemy's state choose its animation; nothing here changes the enemy's position. Init
 * copies the animations table into a lookup, and AnimationState and DoMove search that lookup for
 * the enemy's current state, so both find nothing until Init has run. With sendMoveComplete set,
 * DoMove also watches the animator and reports the end of the animation to the enemy.
 */
#include "framework/enemies/enemy_movement_play_animation_only.hpp"

#include "framework/animation/animation_state_extensions.hpp"
#include "framework/combat/enemy.hpp"
#include "host/anim/animator.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_STRUCT(EnemyStateToAnimation, HOST_FIELD(state), HOST_FIELD(animation));
HOST_REGISTER(EnemyMovement_PlayAnimationOnly, "Kinetra::EnemyMovement_PlayAnimationOnly", HOST_BASE(EnemyMovement),
              HOST_FIELD(animations), HOST_FIELD(sendMoveComplete), HOST_FIELD(myAnimator));

EnemyMovement* EnemyMovement_PlayAnimationOnly::Init(Kinetra::Enemy* e) {
    enemy.Reset(e);
    // Emptied first, so a second Init rebuilds the lookup instead of reporting its own earlier
    // rows as duplicates.
    mappingLookup_.clear();
    for (const EnemyStateToAnimation& row : animations) {
        if (Mapped(row.state)) {
            // The first row stands; the rest of the table is still read.
            Host::Log::Error("The state " + EnemyStateName(row.state) +
                             " is mapped to more than one animation, only the first is used.");
            continue;
        }
        mappingLookup_.emplace_back(row.state, row.animation);
    }
    if (sendMoveComplete && !myAnimator) {
        myAnimator.Reset(e->GetComponentInChildren<Host::Animator>(true));
        if (!myAnimator)
            Host::Log::Warning("Send Move Complete is true but no animator is assigned, anbd one could not be found");
    }
    return this;
}

// The result points into mappingLookup_ and holds only until Init rebuilds it; null means the
// state has no row.
const Kinetra::AnimationState* EnemyMovement_PlayAnimationOnly::Mapped(EnemyState state) const {
    for (const auto& [s, a] : mappingLookup_)
        if (s == state) return &a;
    return nullptr;
}

Kinetra::AnimationState EnemyMovement_PlayAnimationOnly::AnimationState() const {
    Kinetra::Enemy* e = enemy.Get();
    const Kinetra::AnimationState* a = e ? Mapped(e->State()) : nullptr;
    return a ? *a : Kinetra::AnimationState::NONE;
}

bool EnemyMovement_PlayAnimationOnly::DoMove() {
    Kinetra::Enemy* e = enemy.Get();
    const Kinetra::AnimationState* a = e ? Mapped(e->State()) : nullptr;
    if (!a) return false;
    if (!sendMoveComplete) return true;
    // The name is compared first because the animator may still be in another state: an earlier
    // animation at normalized time 1.3 must not complete this one.
    if (Host::Animator* animator = myAnimator.Get())
        if (animator->CurrentStateName() == AnimationStateExtensions::AsString(*a) && animator->NormalizedTime() >= 1)
            e->MovementComplete();
    return true;
}

} // namespace Kinetra
