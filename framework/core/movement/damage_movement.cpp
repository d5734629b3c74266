/*
 * Registers the damage wrapper and its death counterpart by class name, each with the same two
 * configurable fields.
 */
#include "framework/core/movement/damage_movement.hpp"

#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(DamageMovement, "Kinetra::DamageMovement", HOST_FIELD(movementType), HOST_FIELD(movementData));
HOST_REGISTER(DeathMovement, "Kinetra::DeathMovement", HOST_FIELD(movementType), HOST_FIELD(movementData));

} // namespace Kinetra
