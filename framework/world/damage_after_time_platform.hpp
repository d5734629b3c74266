#pragma once
#include "framework/combat/damage_info.hpp"
#include "framework/world/parent_on_stand_platform.hpp"

namespace Kinetra {

// Hurts a mob that stays on it for damageTime: one hit per landing. Any rider leaving stops
// every running timer.
class DamageAfterTimePlatform : public ParentOnStandPlatform {
public:
    int damageAmount = 1;
    Kinetra::DamageType damageType = Kinetra::DamageType::NONE;
    float damageTime = 1;

    void Parent(IMob* mob) override;
    void UnParent(IMob* mob) override;
    virtual Host::Routine DamageCharacter(IMob* mob);

    void OnEnable() override;
};

} // namespace Kinetra
