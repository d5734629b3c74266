/*
 * Matches a hit against a list of entries and lets the chosen entry decide how the character looks
 * and moves. Damage chooses once per hit and stores an index; the animation, gravity and collision
 * queries go through Current, which looks that index up in the damage or death list. OnUpdate runs
 * the timer down.
 */
#include "framework/movements/damage/damage_movement_animation_per_damage_type.hpp"

#include "framework/core/time_manager.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_STRUCT(DamageTypeToDamageAnimation, HOST_FIELD(damageType), HOST_FIELD(animationState), HOST_FIELD(animationTime),
            HOST_FIELD(applyGravity), HOST_FIELD(collisionsToApply));
HOST_REGISTER(DamageMovement_AnimationPerDamageType, "Kinetra::DamageMovement_AnimationPerDamageType",
              HOST_BASE(DamageMovement), HOST_FIELD(damageAnimations), HOST_FIELD(deathAnimations));

Movement* DamageMovement_AnimationPerDamageType::Init(Character* c) {
    AssignReferences(c);
    if (deathAnimations.empty()) Host::Log::Warning("No death animations specified.");
    return this;
}

void DamageMovement_AnimationPerDamageType::Damage(const DamageInfo& info, bool death) {
    damageInfo = info;
    isDeath = death;
    // InUse reads isDeath, so the flag has to be set before this; otherwise a fatal hit could
    // search the wrong list.
    const auto& list = InUse();
    int chosen = -1;
    for (size_t i = 0; i < list.size() && chosen == -1; ++i)
        if (list[i].damageType == info.DamageType()) chosen = static_cast<int>(i);
    // A second pass, so an exact match wins even behind a NONE entry: with NONE at 0 and the hit's
    // type at 2, the first pass has already chosen 2. Among duplicates the earliest entry wins.
    for (size_t i = 0; i < list.size() && chosen == -1; ++i)
        if (list[i].damageType == Kinetra::DamageType::NONE) chosen = static_cast<int>(i);
    currentAnimation = chosen == -1 ? 0 : chosen;
    if (chosen != -1) animationTimer = list[static_cast<size_t>(chosen)].animationTime;
}

const DamageTypeToDamageAnimation* DamageMovement_AnimationPerDamageType::Current() const {
    const auto& list = InUse();
    // The range check also covers an empty list, where index 0 has no entry and the callers use
    // their own defaults.
    return currentAnimation >= 0 && currentAnimation < static_cast<int>(list.size())
               ? &list[static_cast<size_t>(currentAnimation)]
               : nullptr;
}

void DamageMovement_AnimationPerDamageType::OnUpdate() {
    if (animationTimer > 0) animationTimer -= TimeManager::FrameTime();
}

// With nothing listed: the plain hurt (or death) animation, falling, with every ray.
Kinetra::AnimationState DamageMovement_AnimationPerDamageType::AnimationState() const {
    if (const auto* e = Current()) return e->animationState;
    return isDeath ? Kinetra::AnimationState::DEATH : Kinetra::AnimationState::HURT_NORMAL;
}

bool DamageMovement_AnimationPerDamageType::ShouldApplyGravity() const {
    const auto* e = Current();
    return e ? e->applyGravity : true;
}

RaycastType DamageMovement_AnimationPerDamageType::ShouldDoBaseCollisions() const {
    const auto* e = Current();
    return e ? e->collisionsToApply : RaycastType::ALL;
}

} // namespace Kinetra
