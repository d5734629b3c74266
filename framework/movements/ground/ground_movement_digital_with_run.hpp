/*
 * Declares a digital walk that adds one setting, runSpeed, and overrides movement and animation to
 * use it.
 */
#pragma once
#include <vector>

#include "framework/movements/ground/ground_movement_digital.hpp"

namespace Kinetra {

// The digital walk, at a second speed while the run button is held.
class GroundMovement_DigitalWithRun : public GroundMovement_Digital {
public:
    static constexpr const char* Name = "Digital/With Run";
    static constexpr const char* Description =
        "Ground movement which has 3 speeds plus a run speed while run is held.";
    // Index into the movementData passed to Init, which must hold MovementVariableCount entries
    // for this slot to be read.
    static constexpr int RunSpeedIndex = 1;
    static constexpr int MovementVariableCount = 2;
    static MovementInfo Info() { return {Name, Description}; }

    // Stays at 8 when Init gets too little data.
    float runSpeed = 8;

    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;
    void DoMove() override;
    Kinetra::AnimationState AnimationState() const override;

private:
    bool RunHeld() const;
};

} // namespace Kinetra
