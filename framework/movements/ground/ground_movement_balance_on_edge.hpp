#pragma once
#include <vector>

#include "framework/core/movement/ground_movement.hpp"

namespace Kinetra {

// Takes control while the character stands on an edge with only a few feet on the ground and
// plays the balance animation in place; with `haltMovement` it also stops a walk off the edge.
class GroundMovement_BalanceOnEdge : public GroundMovement {
public:
    static constexpr const char* Name = "Balance on Edge";
    static constexpr const char* Description =
        "Ground movement that balances on the edge of a platform when only a few feet touch the ground.";
    static constexpr int HaltMovementIndex = 0;
    static constexpr int NumberOfCollidersIndex = 1;
    static constexpr int MovementVariableCount = 2;
    static constexpr float DefaultColliders = 1;
    static MovementInfo Info() { return {Name, Description}; }

    bool haltMovement = false;
    int numberOfColliders = static_cast<int>(DefaultColliders);

    Movement* Init(Character* c) override;
    Movement* Init(Character* c, std::vector<MovementVariable>& movementData) override;
    bool WantsGroundControl() override;
    void PostCollisionDoMove() override;
    Kinetra::AnimationState AnimationState() const override { return Kinetra::AnimationState::IDLE_BALANCE; }
};

} // namespace Kinetra
