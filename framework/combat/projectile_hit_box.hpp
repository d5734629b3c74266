#pragma once
#include "framework/combat/character_hit_box.hpp"

namespace Kinetra {

class Projectile;

// A projectile's hit box: it sends the projectile's own record to what stays in its area and
// destroys the projectile on enemy or scenery contact as set at fire time.
class ProjectileHitBox : public CharacterHitBox {
public:
    bool allowMultiHit = false; // damage in every physics step of an overlap
    bool destroyOnEnemyHit = false;
    bool destroyOnSceneryHit = false;
    Host::Ref<Kinetra::Projectile> projectile;

    using CharacterHitBox::Init;
    virtual void Init(const DamageInfo& info, IMob* character, Kinetra::Projectile* projectile,
                      bool destroyOnEnemyHit, bool destroyOnSceneryHit);
    bool DoHit(Host::Collider2D& other) override;

    void OnTriggerEnter2D(Host::Collider2D&) override {}
    void OnTriggerStay2D(Host::Collider2D& other) override { DoHit(other); }

protected:
    DamageInfo& Record() override;
};

} // namespace Kinetra
