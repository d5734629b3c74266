#pragma once
#include "framework/combat/damage_info.hpp"
#include "host/core/component.hpp"

namespace Host {
class Collider2D;
}

namespace Kinetra {

// A trigger area that hurts what touches it, through the hurtable components (hurt boxes) on
// the touching collider's object: those of characters when damageCharacters is set, those of
// enemies when damageEnemies is set. It hits once in every physics step of overlap (the first
// one included), or only once in its life when oneShot is set.
class Hazard : public Host::Component {
public:
    int damageAmount = 1;
    Kinetra::DamageType damageType = Kinetra::DamageType::PHYSICAL;
    bool oneShot = false;
    bool damageCharacters = true;
    bool damageEnemies = false;

    bool hasFired = false;
    DamageInfo damageInfo;

    virtual void Init();
    virtual void DoHit(Host::Collider2D& collider);

    void OnCreate() override { Init(); }
    void OnTriggerStay2D(Host::Collider2D& other) override { DoHit(other); }
};

} // namespace Kinetra
