/*
 * Three attack systems that change how BasicAttacks is triggered or moves the character. The first
 * only widens the input test, and the dash stores a direction at the start and applies it in
 * DoMove. The power bomb replaces the attack routine: DoAttack counts the phases with two timers,
 * while DoMove and AnimationState read those timers to decide whether the body hangs, falls or
 * rests. Attack must therefore reset them before the routine runs.
 */
#include "framework/combat/attack_variants.hpp"

#include "framework/combat/character_hit_box.hpp"
#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/input/input.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(BasicAttacksWithAutoFire, "Kinetra::BasicAttacksWithAutoFire", HOST_BASE(BasicAttacks));
HOST_REGISTER(DashAttack, "Kinetra::DashAttack", HOST_BASE(BasicAttacks), HOST_FIELD(dashSpeed));
HOST_REGISTER(PowerBombAttack, "Kinetra::PowerBombAttack", HOST_BASE(BasicAttacks), HOST_FIELD(pauseTime),
              HOST_FIELD(dropGravity), HOST_FIELD(landingTime), HOST_FIELD(minVelocity), HOST_FIELD(maxVelocity),
              HOST_FIELD(requireDownKey), HOST_FIELD(landingDamageHitHox));

// ---------------------------------------------------------------- auto-fire

bool BasicAttacksWithAutoFire::CheckInput(const BasicAttackData& attack) {
    Kinetra::Input* in = character ? character->Input() : nullptr;
    if (!in) return false;
    const ButtonState b = in->GetActionButtonState(attack.actionButtonIndex);
    return b == ButtonState::HELD || b == ButtonState::DOWN;
}

// ---------------------------------------------------------------- dash

bool DashAttack::Attack() {
    // The base answers true only when the system wants movement control, so the facing is stored
    // just for attacks that will steer the character.
    if (BasicAttacks::Attack() && IsAttacking() && character) {
        dashDirection = character->LastFacedDirection();
        return true;
    }
    return false;
}

void DashAttack::DoMove() {
    // A direction of 0, the value before a first dash, moves nothing. With dashSpeed 5, direction
    // -1 and a frame of 0.02 the velocity is -5 and the step -0.1.
    if (!character || (dashDirection != 1 && dashDirection != -1)) return;
    const float v = dashSpeed * static_cast<float>(dashDirection);
    character->SetVelocityX(v);
    character->Translate(v * TimeManager::FrameTime(), 0, false);
}

// ---------------------------------------------------------------- power bomb

void PowerBombAttack::PostInit() {
    // The base runs first because it sets up the row's own hit box and the cool-down timers; the
    // landing box is extra and takes its damage from row 0.
    BasicAttacks::PostInit();
    if (attacks.empty()) {
        // Without a row there is no landing damage or event name; the bomb is never wanted.
        Host::Log::Error("A PowerBombAttack needs an attack row: it will never be used");
    } else if (landingDamageHitHox) {
        landingDamageHitHox->Init(DamageInfo(attacks[0].damageAmount, attacks[0].damageType, {}, character));
    }
    attackEventArgs = AttackEventArgs(character);
}

bool PowerBombAttack::CheckVelocity() {
    const float vy = character ? character->Velocity().y : 0;
    // Both limits are exclusive: with -2 and 2 a velocity of 1 passes and 2 does not, and equal
    // limits let nothing through.
    return minVelocity < vy && vy < maxVelocity;
}

bool PowerBombAttack::CheckLocation(const BasicAttackData&) {
    if (!character || character->Grounded()) return false;
    Movement* active = character->ActiveMovement();
    // The row's attackLocation is not consulted. The AIR test also refuses a start while an attack
    // is the active movement.
    return active && active->Family() == MovementFamily::AIR && CheckVelocity();
}

bool PowerBombAttack::CheckInput(const BasicAttackData& attack) {
    Kinetra::Input* in = character ? character->Input() : nullptr;
    if (!in || in->GetActionButtonState(attack.actionButtonIndex) != ButtonState::DOWN) return false;
    return !requireDownKey || in->VerticalAxisDigital() == -1;
}

bool PowerBombAttack::Attack() {
    // Set before the base call, because that starts DoAttack, whose first loop counts
    // isPausedTimer down.
    isPausedTimer = pauseTime;
    hasLandedTimer = 0;
    hasLanded = false;
    return BasicAttacks::Attack();
}

Host::Routine PowerBombAttack::DoAttack(int index) {
    currentAttackTimer = 0;
    // The attack timer stays at 0 while hanging. A pause of 0.5 with frames of 0.25 waits two
    // frames.
    while (isPausedTimer > 0) {
        isPausedTimer -= TimeManager::FrameTime();
        co_await Host::NextFrame();
    }
    if (const BasicAttackData* row = RowAt(index); row && row->hitBox) {
        // No time window is passed, since the length of the fall is not known in advance;
        // ForceStop ends it on landing.
        row->hitBox->Enable();
        row->hitBox->UpdateDamageInfo(row->damageAmount, row->damageType);
    }
    while (character && !character->Grounded()) {
        currentAttackTimer += TimeManager::FrameTime();
        co_await Host::NextFrame();
    }
    // From here DoMove holds the character still, until this timer has run out.
    hasLandedTimer = landingTime;
    const BasicAttackData* row = RowAt(index);
    if (row && row->hitBox) row->hitBox->ForceStop();
    if (landingDamageHitHox && row) {
        landingDamageHitHox->Enable();
        landingDamageHitHox->UpdateDamageInfo(row->damageAmount, row->damageType);
    }
    hasLanded = true;
    OnPowerBombLand();
    while (hasLandedTimer > 0) {
        const float dt = TimeManager::FrameTime();
        hasLandedTimer -= dt;
        currentAttackTimer += dt;
        co_await Host::NextFrame();
    }
    // Cleared before FinishedAttack, so the character finds the system idle when it is told.
    currentAttack = -1;
    currentAttackTimer = 0;
    if (landingDamageHitHox) landingDamageHitHox->ForceStop();
    if (character) character->FinishedAttack();
    if ((row = RowAt(index)) && !cooldownTimers.empty()) cooldownTimers[static_cast<size_t>(index)] = row->coolDown;
}

void PowerBombAttack::DoMove() {
    if (!character) return;
    if (isPausedTimer > 0 || hasLandedTimer > 0) {
        character->SetVelocityX(0);
        character->SetVelocityY(0);
        return;
    }
    if (!character->Grounded() || character->Velocity().y > 0) {
        const float dt = TimeManager::FrameTime();
        // The base gravity is off for this attack, so the fall is added here, velocity first. From
        // rest, with -45 and a frame of 0.02, the velocity becomes -0.9 and the step -0.018.
        character->SetVelocityY(character->Velocity().y + dropGravity * dt);
        character->Translate(0, character->Velocity().y * dt, true);
    }
}

Kinetra::AnimationState PowerBombAttack::AnimationState() const {
    // The order matters: the charge wins over the other states, and during the fall none of the
    // three tests holds, so the row's own animation shows.
    if (isPausedTimer > 0) return Kinetra::AnimationState::POWER_BOMB_CHARGE;
    if (!IsAttacking()) return Kinetra::AnimationState::POWER_BOMB;
    if (hasLanded) return Kinetra::AnimationState::POWER_BOMB_LAND;
    return BasicAttacks::AnimationState();
}

void PowerBombAttack::OnPowerBombLand() {
    if (!PowerBombLand.HasHandlers() || attacks.empty()) return;
    // One argument object serves each landing, so a handler that keeps a reference to it sees the
    // name rewritten.
    attackEventArgs.UpdateAttackStartedArgs(attacks[0].name);
    PowerBombLand.Raise(this, attackEventArgs);
}

} // namespace Kinetra
