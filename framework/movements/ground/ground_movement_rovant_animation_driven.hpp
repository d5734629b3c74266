#pragma once
#include "framework/movements/ground/ground_movement_physics.hpp"

namespace Kinetra {

// The physics walk whose body the animation moves: it works out the velocity, which feeds the
// animation bridge, and leaves moving the body to the animator's root motion.
class GroundMovement_RovantAnimationDriven : public GroundMovement_Physics {
public:
    static constexpr const char* Name = "Rovant/Animation Driven/Physics";
    static constexpr const char* Description =
        "Physics ground movement whose velocity drives the animation, which moves the character.";
    static MovementInfo Info() { return {Name, Description}; }

    void DoMove() override;
};

} // namespace Kinetra
