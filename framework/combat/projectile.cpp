/*
 * Flies a shot in a straight line from Fire until DestroyProjectile, then removes its object after
 * destroyDelay. Fire stores the damage record and direction and sets fired, which makes OnUpdate
 * call Move. DestroyProjectile clears the flag, switches the hit box off and raises the event
 * before it starts the removal, so listeners are told while the object still exists.
 */
#include "framework/combat/projectile.hpp"

#include <cmath>

#include "framework/combat/projectile_hit_box.hpp"
#include "framework/core/mob.hpp"
#include "framework/core/time_manager.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(Projectile, "Kinetra::Projectile", HOST_FIELD(destroyOnEnemyHit),
              HOST_FIELD(destroyOnSceneryHit), HOST_FIELD(speed), HOST_FIELD(projectileHitBox),
              HOST_FIELD(destroyDelay), HOST_FIELD(rotate));

void Projectile::Fire(int amount, DamageType type, Host::Vector2 dir, IMob* character) {
    fired = true;
    damageInfo = DamageInfo(amount, type, {}, character);
    if (projectileHitBox)
        projectileHitBox->Init(damageInfo, character, this, destroyOnEnemyHit, destroyOnSceneryHit);
    direction = dir.Normalized(); // a zero direction stays zero
    actualSpeed = speed;
    // The angle is counted from the positive x axis, so direction (0, 1) gives 90 degrees. A zero
    // direction has no angle and keeps the present rotation.
    if (rotate && direction != Host::Vector2{})
        Transform().Rotation(std::atan2(direction.y, direction.x) * Host::Mathf::Rad2Deg);
}

void Projectile::OnUpdate() {
    if (fired) Move();
}

void Projectile::Move() {
    const float step = TimeManager::FrameTime() * actualSpeed;
    // World space, because Fire may have rotated the object; in its own space the direction would
    // be turned twice.
    Transform().Translate({direction.x * step, direction.y * step, 0}, Host::Space::World);
}

void Projectile::OnProjectileDestroyed(const DamageInfo& info) {
    if (!ProjectileDestroyed.HasHandlers()) return;
    destroyedArgs_.UpdateDamageInfoEventArgs(info);
    ProjectileDestroyed.Raise(this, destroyedArgs_);
}

void Projectile::DestroyProjectile(bool isEnemyHit) {
    fired = false;
    if (projectileHitBox) projectileHitBox->GameObject().SetActive(false);
    OnProjectileDestroyed(isEnemyHit ? damageInfo : DamageInfo());
    StartRoutine(DoDestroy(isEnemyHit));
}

Host::Routine Projectile::DoDestroy(bool) {
    co_await Host::Seconds(destroyDelay);
    GameObject().GetEngine().Destroy(GameObject());
}

} // namespace Kinetra
