/*
 * Registers the wall wrapper by class name, exposing its variant choice and settings.
 */
#include "framework/core/movement/wall_movement.hpp"

#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(WallMovement, "Kinetra::WallMovement", HOST_FIELD(movementType), HOST_FIELD(movementData));

} // namespace Kinetra
