/*
 * A timed reaction to a hit: while animationTimer is above 0 the movement holds on to the
 * character, and whether it falls meanwhile is read from a setting.
 */
#pragma once
#include <vector>

#include "framework/core/movement/damage_movement.hpp"

namespace Kinetra {

// Shows the hurt or death animation for a set time, hanging in place or falling.
class DamageMovement_AnimationOnly : public DamageMovement {
public:
    static constexpr const char* Name = "Animation Only";
    static constexpr const char* Description = "Plays the hurt or death animation for a set time.";
    static constexpr int AnimationLengthIndex = 0;
    static constexpr int ApplyGravityIndex = 1;
    static constexpr int MovementVariableCount = 2;
    static MovementInfo Info() { return {Name, Description}; }

    float animationLength = 1;
    bool applyGravity = false;
    float animationTimer = 0;

    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;
    void Damage(const DamageInfo& info, bool death) override;
    // A death has no time limit: isDeath keeps control even after the timer has run out.
    bool ForceMaintainControl() override { return isDeath || animationTimer > 0; }
    bool ShouldApplyGravity() const override { return applyGravity; }
    Kinetra::AnimationState AnimationState() const override;

protected:
    void OnUpdate() override;
};

} // namespace Kinetra
