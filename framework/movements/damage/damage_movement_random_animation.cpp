/*
 * Chooses an animation at the moment of the hit and keeps it for the whole reaction, so the
 * picture does not change from frame to frame. Damage picks the state and starts the timer that
 * OnUpdate runs down.
 */
#include "framework/movements/damage/damage_movement_random_animation.hpp"

#include "framework/core/time_manager.hpp"
#include "framework/movements/damage/detail/timed_animation.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"
#include "host/platform/random.hpp"

namespace Kinetra {

HOST_REGISTER(DamageMovement_RandomAnimation, "Kinetra::DamageMovement_RandomAnimation", HOST_BASE(DamageMovement),
              HOST_FIELD(animationLength), HOST_FIELD(applyGravity), HOST_FIELD(damagedStates), HOST_FIELD(deathStates));

Movement* DamageMovement_RandomAnimation::Init(Character* c, std::vector<MovementVariable>& movementData) {
    AssignReferences(c);
    detail::ReadTimedAnimation(movementData, animationLength, applyGravity);
    return this;
}

void DamageMovement_RandomAnimation::Damage(const DamageInfo& info, bool death) {
    damageInfo = info;
    const auto& states = death ? deathStates : damagedStates;
    // The answer for an empty list; a non-empty one replaces it below.
    currentAnimation = death ? Kinetra::AnimationState::DEATH : Kinetra::AnimationState::HURT_NORMAL;
    if (!states.empty()) {
        // The pick is used as an index unchecked, so Range must leave out its upper bound: three
        // states need 0, 1 or 2.
        const int pick = GameObject().GetEngine().Service<Host::Random>().Range(0, static_cast<int>(states.size()));
        currentAnimation = states[static_cast<size_t>(pick)];
    }
    isDeath = death;
    animationTimer = animationLength;
}

void DamageMovement_RandomAnimation::OnUpdate() {
    if (animationTimer > 0) animationTimer -= TimeManager::FrameTime();
}

} // namespace Kinetra
