/*
 * Moves an enemy and takes damage off its health, telling listeners through Damaged or Died.
 */
#include "framework/combat/enemy.hpp"

#include "host/core/registry.hpp"
#include "host/core/transform.hpp"

namespace Kinetra {

HOST_REGISTER(Enemy, "Kinetra::Enemy", HOST_FIELD(health), HOST_FIELD(startFacingDirection));

void Enemy::Translate(float x, float y, bool applyYTransformsInWorldSpace) {
    if (applyYTransformsInWorldSpace) {
        // Split in two so that x follows the object's own tilt while y stays vertical in the
        // world.
        Transform().Translate({x, 0, 0}, Host::Space::Self);
        Transform().Translate({0, y, 0}, Host::Space::World);
    } else {
        Transform().Translate({x, y, 0}, Host::Space::Self);
    }
}

void Enemy::Damage(const DamageInfo& info) {
    if (health <= 0) return; // already dead
    // With health 3, two hits of 2 give 1 (Damaged) and then -1 (Died); a third returns above.
    health -= info.Amount();
    damageEventArgs_.UpdateDamageInfoEventArgs(info);
    if (health <= 0) {
        if (Died.HasHandlers()) Died.Raise(this, damageEventArgs_);
    } else if (Damaged.HasHandlers()) {
        Damaged.Raise(this, damageEventArgs_);
    }
}

} // namespace Kinetra
