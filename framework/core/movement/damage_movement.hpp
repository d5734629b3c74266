/*
 * Gives hit reactions and deaths a common base, where a variant overrides Damage to receive the
 * hit and gravity stays off by default.
 */
#pragma once
#include "framework/combat/damage_info.hpp"
#include "framework/core/movement/base_movement.hpp"

namespace Kinetra {

class DamageMovement : public BaseMovement<DamageMovement> {
public:
    static MovementInfo Info() {
        return {"Damage Movement", "The base damage movement class, you shouldn't be seeing this did you forget to create a new MovementInfo?"};
    }
    // Family is final, so DeathMovement cannot override it and switches the answer through
    // deathFamily instead.
    MovementFamily Family() const final { return deathFamily ? MovementFamily::DEATH : MovementFamily::DAMAGE; }
    DamageInfo damageInfo;
    // Raises the animation priority from 50 to 100; it does not affect Family, which depends on
    // deathFamily alone.
    bool isDeath = false;
    virtual void Damage(const DamageInfo& info, bool death) {
        (void)info;
        (void)death;
    }
    bool ShouldApplyGravity() const override { return false; }
    int AnimationPriority() const override { return isDeath ? 100 : 50; }

private:
    friend class DeathMovement;
    bool deathFamily = false;
};

class DeathMovement : public DamageMovement {
public:
    DeathMovement() { deathFamily = true; }
    static MovementInfo Info() {
        return {"Death Movement", "The base death movement class, you shouldn't be seeing this did you forget to create a new MovementInfo?"};
    }
};

} // namespace Kinetra
