/*
 * Registers the climbing wrapper by class name, exposing its variant choice and settings.
 */
#include "framework/core/movement/climb_movement.hpp"

#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(ClimbMovement, "Kinetra::ClimbMovement", HOST_FIELD(movementType), HOST_FIELD(movementData));

} // namespace Kinetra
