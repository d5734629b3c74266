/*
 * Runs a hop by hand: Damage records the hit and starts it, DoMove applies gravity and moves the
 * body, and ForceMaintainControl tells from the flags and the height when it is over. Init must
 * come first, since it supplies the character and the take-off speed. A hurt hop ends at its
 * starting height or on a platform; a death hop does not give control back.
 */
#include "framework/movements/damage/damage_movement_animation_with_bobble.hpp"

#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/movements/air/detail/air_jump.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(DamageMovement_AnimationWithBobble, "Kinetra::DamageMovement_AnimationWithBobble",
              HOST_BASE(DamageMovement), HOST_FIELD(bobbleHeight));

Movement* DamageMovement_AnimationWithBobble::Init(Character* c, std::vector<MovementVariable>& movementData) {
    AssignReferences(c);
    if (movementData.size() == static_cast<size_t>(MovementVariableCount))
        bobbleHeight = movementData[BobbleHeightIndex].FloatValue();
    else
        Host::Log::Error("Invalid movement data.");
    // Worked out here alone, so a later change to bobbleHeight has no effect until Init runs
    // again.
    initialVelocity = detail::TakeOffSpeed(c, 1, bobbleHeight);
    return this;
}

bool DamageMovement_AnimationWithBobble::OnPlatform() const {
    return character && (character->StoodOnPlatform() || character->ParentPlatform());
}

void DamageMovement_AnimationWithBobble::Damage(const DamageInfo& info, bool death) {
    damageInfo = info;
    // The flag of this hit, so that a death hop leaves the platform it was standing on.
    isDeath = death;
    DoBobble();
}

void DamageMovement_AnimationWithBobble::DoBobble() {
    if (!character) return;
    // Must be read before the death branch below clears the parent platform. A hurt hop that
    // starts on a platform has yet to leave it, so still touching it does not count as landing.
    hasLeftPlatform = OnPlatform() ? isDeath : true;
    originalHeight = character->Transform().Position().y;
    character->SetVelocityY(initialVelocity);
    hasAppliedVelocity = false;
    hasReachedPeak = false;
    if (isDeath) character->ParentPlatform(nullptr);
}

void DamageMovement_AnimationWithBobble::DoMove() {
    if (!character) return;
    const float dt = TimeManager::FrameTime();
    character->SetVelocityY(character->Velocity().y + character->DefaultGravity() * dt);
    character->Translate(0, character->Velocity().y * dt, true);
    Host::Vector3 p = character->Transform().Position();
    // A frame can overshoot the start: from 2.0, a fall to 1.9 is put back to 2.0, which
    // ForceMaintainControl then takes as the end. A death skips this and keeps falling.
    if (!isDeath && p.y < originalHeight) {
        p.y = originalHeight;
        character->Transform().Position(p);
    }
    hasAppliedVelocity = true;
    if (character->Velocity().y <= 0) hasReachedPeak = true;
    if (!OnPlatform()) hasLeftPlatform = true;
}

bool DamageMovement_AnimationWithBobble::ForceMaintainControl() {
    // Before the first DoMove the body is still at originalHeight, so without the
    // hasAppliedVelocity test the next check would end the hop before it began.
    if (isDeath || !hasAppliedVelocity || !character) return true;
    if (character->Transform().Position().y <= originalHeight) return false;
    if (hasLeftPlatform && OnPlatform()) return false;
    return !hasReachedPeak || character->Velocity().y < 0;
}

Kinetra::AnimationState DamageMovement_AnimationWithBobble::AnimationState() const {
    return isDeath ? Kinetra::AnimationState::DEATH : Kinetra::AnimationState::HURT_NORMAL;
}

} // namespace Kinetra
