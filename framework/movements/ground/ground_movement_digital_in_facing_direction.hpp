#pragma once
#include "framework/movements/ground/ground_movement_digital.hpp"

// Runs on in the direction the character faced when it took control, whatever the input, and
// turns around when it bumps into something on that side.
class GroundMovement_DigitalInFacingDirection : public Kinetra::GroundMovement_Digital {
public:
    static constexpr const char* Name = "Digital/Run In Facing Direction";
    static constexpr const char* Description =
        "Ground movement which runs in the facing direction and turns around at walls.";
    static Kinetra::MovementInfo Info() { return {Name, Description}; }

    int facingDirection = 0;

    void DoMove() override;
    void GainControl() override;
    Kinetra::AnimationState AnimationState() const override { return Kinetra::AnimationState::WALK; }
    int FacingDirection() const override { return facingDirection; }
};
