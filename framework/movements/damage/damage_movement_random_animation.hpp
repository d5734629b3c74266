/*
 * Holds the settings and the current pick of a randomised hit reaction. Queries are answered from
 * stored values, so asking for the animation repeatedly during one hit gives the same state.
 */
#pragma once
#include <vector>

#include "framework/core/movement/damage_movement.hpp"

namespace Kinetra {

// Plays a hurt or death animation picked at random from its lists.
class DamageMovement_RandomAnimation : public DamageMovement {
public:
    static constexpr const char* Name = "Random Animation";
    static constexpr const char* Description = "Plays a random hurt or death animation.";
    // ReadTimedAnimation uses the literal slots 0 and 1 and a size of 2, so these three constants
    // have to stay in step with it.
    static constexpr int AnimationLengthIndex = 0;
    static constexpr int ApplyGravityIndex = 1;
    static constexpr int MovementVariableCount = 2;
    static MovementInfo Info() { return {Name, Description}; }

    float animationLength = 1;
    bool applyGravity = false;
    // Init leaves both lists alone, as movementData does not carry them.
    std::vector<Kinetra::AnimationState> damagedStates;
    std::vector<Kinetra::AnimationState> deathStates;

    Kinetra::AnimationState currentAnimation = Kinetra::AnimationState::HURT_NORMAL;
    float animationTimer = 0;

    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;
    void Damage(const DamageInfo& info, bool death) override;
    bool ForceMaintainControl() override { return isDeath || animationTimer > 0; }
    bool ShouldApplyGravity() const override { return applyGravity; }
    Kinetra::AnimationState AnimationState() const override { return currentAnimation; }

protected:
    void OnUpdate() override;
};

} // namespace Kinetra
