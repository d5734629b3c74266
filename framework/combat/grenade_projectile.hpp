#pragma once
#include "framework/combat/projectile.hpp"
#include "host/physics/rigidbody2d.hpp"

namespace Kinetra {

enum class GrenadeType : int32_t { EXPLODE_ON_HIT = 0, EXPLODE_AFTER_DELAY = 1 };

// A projectile thrown by physics: its body flies it, and it explodes on its first collision or
// after a fuse. Its hit box is switched on only when it explodes.
class GrenadeProjectile : public Projectile {
public:
    GrenadeType grenadeTrigger = GrenadeType::EXPLODE_ON_HIT;
    float triggerDelay = 0; // seconds of engine time between the trigger and the explosion
    bool triggered = false;
    Host::Ref<IMob> character;
    Host::Ref<Host::Rigidbody2D> body;

    void Fire(int amount, DamageType type, Host::Vector2 direction, IMob* character) override;
    void Move() override {}
    void DestroyProjectile(bool) override {}
    virtual Host::Routine DoTrigger();

    void OnCollisionEnter2D(const Host::Collision2D& collision) override;
};

} // namespace Kinetra
