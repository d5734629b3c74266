#pragma once
#include <vector>

#include "framework/movements/ground/ground_movement_physics.hpp"

namespace Kinetra {

// A physics walk that speeds up past the walking speed only while the run button is held.
class GroundMovement_PhysicsWithRun : public GroundMovement_Physics {
public:
    static constexpr const char* Name = "Physics/With Run";
    static constexpr const char* Description =
        "Physics ground movement which accelerates past the walking speed while run is held.";
    static constexpr int WalkSpeedIndex = 8;
    static constexpr int MovementVariableCount = 9;
    static MovementInfo Info() { return {Name, Description}; }

    float walkSpeed = 4;

    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;
    void ApplySlopeForce() override;
    void DoMove() override;
    Kinetra::AnimationState AnimationState() const override;
};

} // namespace Kinetra
