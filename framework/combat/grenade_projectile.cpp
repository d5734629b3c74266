/*
 * Throws a grenade by giving its body a starting velocity, then explodes it through DoTrigger,
 * which is started by Fire or by the first collision, depending on grenadeTrigger. DoTrigger waits
 * out the fuse, arms the hit box, takes the body out of gravity, reports the destruction and
 * removes the object after destroyDelay.
 */
#include "framework/combat/grenade_projectile.hpp"

#include "framework/combat/projectile_hit_box.hpp"
#include "framework/core/mob.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(GrenadeProjectile, "Kinetra::GrenadeProjectile", HOST_BASE(Projectile),
              HOST_FIELD(grenadeTrigger), HOST_FIELD(triggerDelay));

void GrenadeProjectile::Fire(int amount, DamageType type, Host::Vector2 dir, IMob* thrower) {
    body.Reset(GetComponent<Host::Rigidbody2D>());
    fired = true;
    damageInfo = DamageInfo(amount, type, {}, thrower);
    // Thrown up and along the direction as given, not normalised.
    if (body) body->Velocity((Host::Vector2{0, 1} + dir) * speed);
    character.Reset(thrower);
    if (grenadeTrigger == GrenadeType::EXPLODE_AFTER_DELAY) StartRoutine(DoTrigger());
}

void GrenadeProjectile::OnCollisionEnter2D(const Host::Collision2D&) {
    // The triggered flag lets only the first collision light the fuse; further bounces during
    // triggerDelay would each start another explosion.
    if (grenadeTrigger != GrenadeType::EXPLODE_ON_HIT || triggered) return;
    triggered = true;
    StartRoutine(DoTrigger());
}

Host::Routine GrenadeProjectile::DoTrigger() {
    co_await Host::Seconds(triggerDelay);
    if (projectileHitBox) {
        projectileHitBox->Enabled(true);
        // Uses the record and thrower stored by Fire. The two false arguments are the
        // destroy-on-hit settings, so a hit does not cut the explosion short.
        projectileHitBox->Init(damageInfo, character.Get(), this, false, false);
    }
    if (body) {
        body->BodyType(Host::RigidbodyType2D::Kinematic);
        body->GravityScale(0);
    }
    OnProjectileDestroyed(damageInfo);
    co_await Host::Seconds(destroyDelay);
    fired = false;
    if (projectileHitBox) projectileHitBox->GameObject().SetActive(false);
    GameObject().GetEngine().Destroy(GameObject());
}

} // namespace Kinetra
