/*
 * Turns a hit into a launch velocity and then moves the character until the explosion time runs
 * out. Damage sets the velocity and the timer, OnUpdate counts the timer down, and DoMove either
 * hands the body to the default air movement or applies drag and gravity itself. DoMove and
 * ShouldApplyGravity have to agree on useAirMovement, since it settles who handles gravity.
 */
#include "framework/movements/damage/damage_movement_explosive_force.hpp"

#include "framework/core/character.hpp"
#include "framework/core/movement/air_movement.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/input/input.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(DamageMovement_ExplosiveForce, "Kinetra::DamageMovement_ExplosiveForce", HOST_BASE(DamageMovement),
              HOST_FIELD(forceMultiplier), HOST_FIELD(useAirMovement), HOST_FIELD(explosionTime), HOST_FIELD(drag),
              HOST_FIELD(fixedForce), HOST_FIELD(cancelOnGrounded));

namespace {
AirMovement* DefaultAir(const Character* c) {
    Movement* m = c ? c->DefaultAirMovement() : nullptr;
    // The family check is what makes the static_cast valid; a missing movement or one of another
    // family gives null, which callers must handle.
    return m && m->Family() == MovementFamily::AIR ? static_cast<AirMovement*>(m) : nullptr;
}
} // namespace

Movement* DamageMovement_ExplosiveForce::Init(Character* c, std::vector<MovementVariable>& movementData) {
    AssignReferences(c);
    if (movementData.size() == static_cast<size_t>(MovementVariableCount)) {
        forceMultiplier = movementData[ForceMultiplierIndex].Vector2Value();
        useAirMovement = movementData[UseAirMovementIndex].BoolValue();
        explosionTime = movementData[ExplosionTimeIndex].FloatValue();
        drag = movementData[DragIndex].FloatValue();
        fixedForce = movementData[FixedForceIndex].BoolValue();
        cancelOnGrounded = movementData[CancelOnGroundedIndex].BoolValue();
    } else {
        Host::Log::Error("Invalid movement data.");
    }
    return this;
}

void DamageMovement_ExplosiveForce::Damage(const DamageInfo& info, bool death) {
    damageInfo = info;
    explosionTimer = explosionTime;
    const Host::Vector2 d = info.Direction();
    // With a multiplier of (5, 10) and a direction of (0.5, -1), the scaled force is (-2.5, 10),
    // while the fixed one is (-5, 10). The fixed force ignores the size of the direction and its
    // y.
    if (fixedForce)
        explosionForce = {d.x > 0 ? -forceMultiplier.x : forceMultiplier.x, forceMultiplier.y};
    else
        explosionForce = {-d.x * forceMultiplier.x, -d.y * forceMultiplier.y};
    if (character) {
        character->SetVelocityX(explosionForce.x);
        character->SetVelocityY(explosionForce.y);
    }
    isDeath = death;
}

void DamageMovement_ExplosiveForce::OnUpdate() {
    if (explosionTimer > 0) explosionTimer -= TimeManager::FrameTime();
}

void DamageMovement_ExplosiveForce::DoMove() {
    if (!character) return;
    if (useAirMovement) {
        if (AirMovement* air = DefaultAir(character))
            air->DoOverridenMove(true, true, 0, static_cast<int>(ButtonState::NONE));
        return;
    }
    const float dt = TimeManager::FrameTime();
    const float vx = character->Velocity().x;
    const float dragged = vx - vx * drag * dt;
    // Drag may slow the body but not reverse it. With vx 10 and drag 5, a frame of 0.1 gives 5; a
    // frame of 0.25 would give -2.5, so the sign test stops it at 0.
    character->SetVelocityX((dragged > 0) != (vx > 0) ? 0 : dragged);
    character->Translate(character->Velocity().x * dt, 0, true);
    if (!character->Grounded()) character->SetVelocityY(character->Velocity().y + character->DefaultGravity() * dt);
    character->Translate(0, character->Velocity().y * dt, true);
}

bool DamageMovement_ExplosiveForce::ShouldApplyGravity() const {
    // DoMove adds gravity itself in this mode, so it must not be asked for again here.
    if (!useAirMovement) return false;
    AirMovement* air = DefaultAir(character);
    return air ? air->ShouldApplyGravity() : false;
}

bool DamageMovement_ExplosiveForce::ForceMaintainControl() {
    if (isDeath) return true;
    // Touching the ground ends the knock-back even with time left, but not after a death, which is
    // tested first.
    if (cancelOnGrounded && character && character->Grounded()) return false;
    return explosionTimer > 0;
}

} // namespace Kinetra
