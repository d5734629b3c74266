/*
 * Hurts what a projectile touches and ends the projectile on the contacts chosen at fire time.
 * Init binds owner, collider and projectile and rearms the box; from then on each trigger-stay
 * step runs DoHit, which filters the contact, sends the damage and, unless multi-hit is on, shuts
 * the box until the next Init.
 */
#include "framework/combat/projectile_hit_box.hpp"

#include "framework/combat/projectile.hpp"
#include "framework/core/mob.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(ProjectileHitBox, "Kinetra::ProjectileHitBox", HOST_BASE(CharacterHitBox),
              HOST_FIELD(allowMultiHit));

// The DamageInfo argument is not stored, because Record() reads the projectile's own once one is
// bound.
void ProjectileHitBox::Init(const DamageInfo&, IMob* owner, Kinetra::Projectile* shot, bool enemyHit,
                            bool sceneryHit) {
    character.Reset(owner);
    if (!owner) Host::Log::Error("A ProjectileHitBox (CharacterHitBox) must have a character");
    myCollider.Reset(GetComponent<Host::Collider2D>());
    if (!myCollider)
        Host::Log::Error("A ProjectileHitBox must be on the same GameObject as a Collider2D");
    else
        myCollider->Enabled(true);
    projectile.Reset(shot); // its record is the projectile's own
    destroyOnEnemyHit = enemyHit;
    destroyOnSceneryHit = sceneryHit;
    hasHitCharacter = false;
}

DamageInfo& ProjectileHitBox::Record() {
    return projectile ? projectile->damageInfo : damageInfo;
}

bool ProjectileHitBox::DoHit(Host::Collider2D& other) {
    if (hasHitCharacter || !Enabled()) return false;
    if (!projectile) {
        // Not fired yet (a grenade before its fuse): nothing to send.
        Host::Log::Warning("Tried to DoHit() but no character has been set");
        return false;
    }
    IHurtable* hurtable = HurtableOn(other);
    IMob* mob = hurtable ? hurtable->Mob() : nullptr;
    // The owner's own hurtable falls through to the lines below. As it has a hurtable, it does not
    // count as scenery there.
    if (hurtable && mob != character.Get()) {
        if (destroyOnEnemyHit)
            projectile->DestroyProjectile(true); // so ProjectileDestroyed comes before the damage
        Send(*hurtable, other);
        if (!allowMultiHit) hasHitCharacter = true;
        TellOwner(mob);
        return true;
    }
    if (!hurtable && destroyOnSceneryHit) projectile->DestroyProjectile(false);
    if (projectile) projectile->AttachToContact(other.Transform());
    return false;
}

} // namespace Kinetra
