/*
 * Decides whether the character is perched on an edge, judging by how many feet are grounded and,
 * when halting is on, by which side they are on. WantsGroundControl does the deciding and sets
 * none of the fields here; PostCollisionDoMove keeps the body on the ground.
 */
#include "framework/movements/ground/ground_movement_balance_on_edge.hpp"

#include "framework/core/movement/air_movement.hpp"
#include "framework/core/character.hpp"
#include "framework/input/input.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(GroundMovement_BalanceOnEdge, "Kinetra::GroundMovement_BalanceOnEdge", HOST_BASE(GroundMovement),
              HOST_FIELD(haltMovement),
              HOST_FIELD(numberOfColliders));

Movement* GroundMovement_BalanceOnEdge::Init(Character* c) {
    AssignReferences(c);
    return this;
}

Movement* GroundMovement_BalanceOnEdge::Init(Character* c, std::vector<MovementVariable>& movementData) {
    AssignReferences(c);
    if (movementData.size() > 1) {
        haltMovement = movementData[HaltMovementIndex].BoolValue();
        numberOfColliders = movementData[NumberOfCollidersIndex].IntValue();
    } else {
        Host::Log::Error("Movement data is invalid.");
    }
    return this;
}

bool GroundMovement_BalanceOnEdge::WantsGroundControl() {
    if (!character) return false;
    auto* air = dynamic_cast<AirMovement*>(character->DefaultAirMovement());
    // A wanted jump, or no foot on the ground, refuses control. If the default air movement is not
    // an AirMovement the cast gives null and no jump is looked for.
    if ((air && air->WantsJump()) || character->GroundedFootCount() == 0) return false;
    // Standing with more feet than that is not standing on an edge.
    if (character->GroundedFootCount() > numberOfColliders) return false;
    Kinetra::Input* in = character->Input();
    const int h = in ? in->HorizontalAxisDigital() : 0;
    // Without halting, any horizontal speed or input refuses control, so balancing does not hold
    // back a walk.
    if (!haltMovement) return character->Velocity().x == 0 && h == 0;

    // Which side the body is held on: the sum of the offsets of the feet that touch something.
    float supported = 0;
    const auto& rays = character->Colliders();
    for (size_t i = 0; i < rays.size(); ++i) {
        if (rays[i]->RaycastType() != RaycastType::FOOT) continue;
        // The ray's place in Colliders doubles as its collision index. With feet at -0.5, 0 and
        // 0.5 and only the first touching, the sum is -0.5: input -1 gives up control, while 0 or
        // 1 keeps it.
        if (character->GetClosestCollision(static_cast<int>(i)).collider) supported += rays[i]->Extent().x;
    }
    // Offsets that cancel, such as -0.5 and 0.5, or a lone foot at 0, give no side, so control is
    // then kept whatever the input.
    if (supported == 0)
        Host::Log::Warning(
            "If you want to use halt on movement with your balance on edge movment then you need to set an "
            "odd number of colliders");
    // Pushing toward the supported side walks back onto the platform.
    if ((supported > 0 && h == 1) || (supported < 0 && h == -1)) return false;
    return true;
}

void GroundMovement_BalanceOnEdge::PostCollisionDoMove() {
    if (Enabled() && character && !character->rotateToSlopes) SnapToGround();
}

} // namespace Kinetra
