#pragma once
#include "framework/combat/damage_info.hpp"
#include "host/core/component.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

class Enemy;

// The part of an enemy that hit boxes touch: it hands every hit to the enemy, switched on or not.
class EnemyHurtBox : public Host::Component, public IHurtable {
public:
    Host::Ref<Kinetra::Enemy> enemy; // found on its own object or a parent when unset

    virtual Kinetra::Enemy* Enemy() const { return enemy.Get(); }
    virtual bool IsInvulnerable() const;
    void Damage(const DamageInfo& info) override;
    IMob* Mob() const override;

    void OnStart() override;
};

} // namespace Kinetra
