#pragma once
#include <vector>

#include "framework/core/movement/ground_movement.hpp"

namespace Kinetra {

// Rolls the character on for a while after a hard landing; beside its ordinary ground movement.
class GroundMovement_RollOnLand : public GroundMovement {
public:
    static constexpr const char* Name = "Special/Roll on Land";
    static constexpr const char* Description =
        "Rolls after landing from a fall. It should not be the only ground movement of a character.";
    static constexpr int SpeedIndex = 0;
    static constexpr int RollTimeIndex = 1;
    static constexpr int YVelocityForRollIndex = 2;
    static constexpr int MovementVariableCount = 3;
    static constexpr float DefaultSpeed = 4;
    static constexpr float DefaultRollTime = 1;
    static constexpr float DefaultYVelocityForRoll = -10;
    static MovementInfo Info() { return {Name, Description}; }

    float speed = DefaultSpeed;
    float rollTime = DefaultRollTime;
    // A landing at this vertical speed or faster (more negative) starts a roll.
    float yVelocityForRoll = DefaultYVelocityForRoll;

    int currentRollDirection = 0;
    float rollTimer = 0;

    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;
    bool WantsGroundControl() override;
    void DoMove() override;
    void LosingControl() override { rollTimer = 0; }
    Kinetra::AnimationState AnimationState() const override;
    int FacingDirection() const override { return currentRollDirection; }

protected:
    void OnUpdate() override;

private:
    int DigitalInput() const;
};

} // namespace Kinetra
