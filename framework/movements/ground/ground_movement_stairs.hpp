#pragma once
#include "framework/core/movement/ground_movement.hpp"

namespace Kinetra {

class Stairs;

// The ground movement that walks a character up and down stairs one step at a time. Declared
// here so that the stairs can tell it is in control; its stepping comes with the
// level-object movements.
class GroundMovement_Stairs : public GroundMovement {
public:
    static constexpr const char* Name = "Stairs";
    static constexpr const char* Description = "GroundMovement for walking up and down stairs";
    static MovementInfo Info() { return {Name, Description}; }

    int step = 0;
    bool isClimbing = false;
    bool isDescending = false;
    Stairs* currentStairs = nullptr;
    int facingDirection = 0;
    bool dismountDown = false;
    bool dismountUp = false;
    bool switchDirection = false;

    Movement* Init(Character* c) override {
        AssignReferences(c);
        return this;
    }
    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override {
        (void)movementData;
        return Init(c);
    }
    bool IsGrounded() override { return true; }
    bool ShouldApplyGravity() const override { return false; }
    RaycastType ShouldDoBaseCollisions() const override { return RaycastType::NONE; }
    int FacingDirection() const override { return facingDirection; }
};

} // namespace Kinetra
