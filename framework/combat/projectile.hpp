#pragma once
#include "framework/combat/damage_info.hpp"
#include "host/core/component.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

class IMob;
class ProjectileHitBox;

// A shot: flies in a straight line at a fixed speed in framework time once fired, carries one
// damage record, and is removed on enemy or scenery contact as set.
class Projectile : public Host::Component {
public:
    bool destroyOnEnemyHit = false;
    bool destroyOnSceneryHit = false;
    float speed = 0;                              // units per second
    Host::Ref<ProjectileHitBox> projectileHitBox; // on a child object
    float destroyDelay = 0;                       // seconds between destruction and removal
    bool rotate = true;

    DamageInfo damageInfo;   // shared with the hit box
    Host::Vector2 direction; // unit length, or zero
    bool fired = false;
    float actualSpeed = 0;

    // Raised on destruction with the record after an enemy hit; with an empty record otherwise.
    EventHandler<DamageInfoEventArgs> ProjectileDestroyed;

    virtual void OnProjectileDestroyed(const DamageInfo& info);
    virtual void Move();
    virtual void Fire(int amount, DamageType type, Host::Vector2 direction, IMob* character);
    virtual void Finish() {}
    virtual void DestroyProjectile(bool isEnemyHit);
    virtual Host::Routine DoDestroy(bool isEnemyHit);
    // What the hit box asks when it touches scenery or its owner's own hurt box: a projectile
    // that sticks to what it touches (a grappling hook) attaches itself here.
    virtual void AttachToContact(Host::Transform& touched) { (void)touched; }

    void OnUpdate() override;

protected:
    DamageInfoEventArgs destroyedArgs_;
};

} // namespace Kinetra
