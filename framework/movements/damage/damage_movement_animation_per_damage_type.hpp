#pragma once
#include <vector>

#include "framework/combat/damage_info.hpp"
#include "framework/core/movement/damage_movement.hpp"
#include "framework/core/raycast_type.hpp"

namespace Kinetra {

// Which animation a hit of one damage type plays, for how long, and how the body behaves then.
struct DamageTypeToDamageAnimation {
    Kinetra::DamageType damageType = Kinetra::DamageType::NONE;
    Kinetra::AnimationState animationState = Kinetra::AnimationState::HURT_NORMAL;
    float animationTime = 1;
    bool applyGravity = true;
    // The rays the collision pass casts while this animation plays.
    RaycastType collisionsToApply = RaycastType::ALL;
};

// Plays the animation listed for the hit's damage type (the NONE entry for any other type).
class DamageMovement_AnimationPerDamageType : public DamageMovement {
public:
    static constexpr const char* Name = "Animation per Damage Type";
    static constexpr const char* Description = "Plays a different animation for each type of damage.";
    static MovementInfo Info() { return {Name, Description}; }

    std::vector<DamageTypeToDamageAnimation> damageAnimations;
    std::vector<DamageTypeToDamageAnimation> deathAnimations;

    float animationTimer = 0;
    int currentAnimation = 0;

    Movement* Init(Character* c) override;
    void Damage(const DamageInfo& info, bool death) override;
    bool ForceMaintainControl() override { return isDeath || animationTimer > 0; }
    Kinetra::AnimationState AnimationState() const override;
    bool ShouldApplyGravity() const override;
    RaycastType ShouldDoBaseCollisions() const override;

protected:
    void OnUpdate() override;

private:
    const std::vector<DamageTypeToDamageAnimation>& InUse() const { return isDeath ? deathAnimations : damageAnimations; }
    // The chosen entry; none when the list in use is empty.
    const DamageTypeToDamageAnimation* Current() const;
};

} // namespace Kinetra
