/*
 * Times a hurt or death animation: Damage stores the hit and starts the timer, OnUpdate runs it
 * down, and AnimationState picks the state from the death flag.
 */
#include "framework/movements/damage/damage_movement_animation_only.hpp"

#include "framework/core/time_manager.hpp"
#include "framework/movements/damage/detail/timed_animation.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(DamageMovement_AnimationOnly, "Kinetra::DamageMovement_AnimationOnly", HOST_BASE(DamageMovement),
              HOST_FIELD(animationLength), HOST_FIELD(applyGravity));

Movement* DamageMovement_AnimationOnly::Init(Character* c, std::vector<MovementVariable>& movementData) {
    AssignReferences(c);
    detail::ReadTimedAnimation(movementData, animationLength, applyGravity);
    return this;
}

void DamageMovement_AnimationOnly::Damage(const DamageInfo& info, bool death) {
    // A new hit during the animation replaces the stored hit and the death flag and starts the
    // full length again.
    damageInfo = info;
    isDeath = death;
    animationTimer = animationLength;
}

void DamageMovement_AnimationOnly::OnUpdate() {
    if (animationTimer > 0) animationTimer -= TimeManager::FrameTime();
}

Kinetra::AnimationState DamageMovement_AnimationOnly::AnimationState() const {
    return isDeath ? Kinetra::AnimationState::DEATH : Kinetra::AnimationState::HURT_NORMAL;
}

} // namespace Kinetra
