/*
 * Moves an enemy back and forth between two limits, along x for patrolling and along y for flying.
 * Init must run first, with a valid enemy, because it fixes the limits in world coordinates around
 * the starting position. Each DoMove passes its scaled step to Advance, which flips the speed
 * field at a limit, so the sign of speed is the current direction of travel.
 */
#include "framework/enemies/enemy_movement_patrol.hpp"

#include <cmath>

#include "framework/combat/enemy.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(EnemyMovement_Patrol, "Kinetra::EnemyMovement_Patrol", HOST_BASE(EnemyMovement), HOST_FIELD(rightOffset),
              HOST_FIELD(leftOffset), HOST_FIELD(speed), HOST_FIELD(bounceOnHit));
HOST_REGISTER(EnemyMovement_FlyUpAndDown, "Kinetra::EnemyMovement_FlyUpAndDown", HOST_BASE(EnemyMovement),
              HOST_FIELD(topOffset), HOST_FIELD(bottomOffset), HOST_FIELD(speed));

namespace {
float WorldAt(const Host::Transform& t, int axis) {
    const Host::Vector3 p = t.Position();
    return axis == 0 ? p.x : p.y;
}

// One frame of a fixed path on `axis` (0 x, 1 y) between `low` and `high`: a step of `step` in
// the enemy's own frame toward the limit the speed points at, stopping exactly at the limit and
// turning there; an enemy already at or past it only turns.
void Advance(Kinetra::Enemy& e, int axis, float& speed, float step, float low, float high) {
    Host::Transform& t = e.Transform();
    const float limit = speed > 0 ? high : low;
    const float toward = speed > 0 ? 1.0f : -1.0f;
    // Multiplying by the direction lets one test serve both ways. Moving left with a limit of 2,
    // an enemy at 1.5 gives (1.5 - 2) * -1 = 0.5 and turns.
    if ((WorldAt(t, axis) - limit) * toward >= 0) {
        speed = -speed;
        return;
    }
    if (axis == 0)
        e.Translate(step, 0, false);
    else
        e.Translate(0, step, false);
    if ((WorldAt(t, axis) - limit) * toward > 0) {
        // A step from 4.9 to 5.1 with a limit of 5 is set back to 5. Landing on 5 exactly skips
        // this, and the check at the top turns the enemy on the next call.
        Host::Vector3 p = t.Position();
        (axis == 0 ? p.x : p.y) = limit;
        t.Position(p);
        speed = -speed;
    }
}
} // namespace

EnemyMovement* EnemyMovement_Patrol::Init(Kinetra::Enemy* e) {
    enemy.Reset(e);
    const float x = e->Transform().Position().x;
    // Starting at x = 10 with offsets of 3 left and 4 right, the enemy walks between 7 and 14.
    leftExtent_ = x - leftOffset;
    rightExtent_ = x + rightOffset;
    return this;
}

bool EnemyMovement_Patrol::DoMove() {
    Kinetra::Enemy* e = enemy.Get();
    // True even when there is nothing to move, so a distributor does not go on to a fallback row.
    if (!e || speed == 0) return true;
    // Shortens the step on slopes, to half at 60 degrees. The absolute value keeps the step's sign
    // equal to that of speed.
    const float slope = std::fabs(std::cos(e->SlopeTargetRotation() * Host::Mathf::Deg2Rad));
    Advance(*e, 0, speed, speed * slope * TimeManager::FrameTime(), leftExtent_, rightExtent_);
    return true;
}

void EnemyMovement_Patrol::HitCharacter(Kinetra::Character*, const DamageInfo&) {
    if (bounceOnHit) speed = -speed;
}

EnemyMovement* EnemyMovement_FlyUpAndDown::Init(Kinetra::Enemy* e) {
    enemy.Reset(e);
    const float y = e->Transform().Position().y;
    topExtent_ = y + topOffset;
    bottomExtent_ = y - bottomOffset;
    return this;
}

bool EnemyMovement_FlyUpAndDown::DoMove() {
    Kinetra::Enemy* e = enemy.Get();
    if (!e) return false;
    const EnemyState state = e->State();
    if (state != EnemyState::DEFAULT && state != EnemyState::PATROL && state != EnemyState::FLYING) {
        Host::Log::Warning("The Fly movement cant handle the state: " + EnemyStateName(state));
        // Declines the frame, which lets a distributor try its next row for this state.
        return false;
    }
    if (speed != 0) Advance(*e, 1, speed, speed * TimeManager::FrameTime(), bottomExtent_, topExtent_);
    return true;
}

} // namespace Kinetra
