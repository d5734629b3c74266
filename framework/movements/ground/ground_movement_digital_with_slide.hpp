#pragma once
#include <vector>

#include "framework/movements/ground/ground_movement_digital.hpp"

namespace Kinetra {

// The digital walk that slides to a stop when the input is let go.
class GroundMovement_DigitalWithSlide : public GroundMovement_Digital {
public:
    static constexpr const char* Name = "Digital/With Slide";
    static constexpr const char* Description = "Ground movement which has 3 speeds plus sliding.";
    static constexpr int FrictionIndex = 1;
    static constexpr int QuiesceSpeedIndex = 2;
    static constexpr int MovementVariableCount = 3;
    static constexpr float DefaultFriction = 5;
    static constexpr float DefaultQuiesceSpeed = 0.5f;
    static MovementInfo Info() { return {Name, Description}; }

    // Slowing of a slide on a surface that reports no friction of its own.
    float friction = DefaultFriction;
    // Below this speed a slide stops.
    float quiesceSpeed = DefaultQuiesceSpeed;

    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;
    void DoMove() override;
    Kinetra::AnimationState AnimationState() const override;
};

} // namespace Kinetra
