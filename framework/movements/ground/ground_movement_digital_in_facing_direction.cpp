#include "framework/movements/ground/ground_movement_digital_in_facing_direction.hpp"

#include "framework/core/character.hpp"
#include "host/core/registry.hpp"

HOST_REGISTER(GroundMovement_DigitalInFacingDirection, "GroundMovement_DigitalInFacingDirection",
              HOST_BASE(Kinetra::GroundMovement_Digital), HOST_FIELD(facingDirection));

void GroundMovement_DigitalInFacingDirection::GainControl() {
    if (character) facingDirection = character->LastFacedDirection();
}

void GroundMovement_DigitalInFacingDirection::DoMove() {
    if (!character) return;
    const float s = ApplyFriction(speed);
    const int faced = character->LastFacedDirection();
    // Placed in control without a GainControl (the character's first movement), take the faced side.
    if (facingDirection == 0) facingDirection = faced;
    const Kinetra::RaycastType side =
        faced == 1 ? Kinetra::RaycastType::SIDE_RIGHT : Kinetra::RaycastType::SIDE_LEFT;
    // The turn reaches the character through FacingDirection, so this frame still runs the old way.
    if (CheckSideCollisions(*character, 1, side)) facingDirection = -facingDirection;
    Walk(faced, s);
}
