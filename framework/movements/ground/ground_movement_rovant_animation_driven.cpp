/*
 * Stores the velocity from the inherited momentum step on the character without a Translate call,
 * then clears the force flag for the next step.
 */
#include "framework/movements/ground/ground_movement_rovant_animation_driven.hpp"

#include "framework/core/character.hpp"
#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(GroundMovement_RovantAnimationDriven, "Kinetra::GroundMovement_RovantAnimationDriven",
              HOST_BASE(GroundMovement_Physics));

void GroundMovement_RovantAnimationDriven::DoMove() {
    if (!character) return;
    character->SetVelocityX(MomentumStep());
    hasAppliedForce = false;
}

} // namespace Kinetra
