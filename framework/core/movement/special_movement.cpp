/*
 * Registers the special-move wrapper by class name, exposing its variant choice and settings.
 */
#include "framework/core/movement/special_movement.hpp"

#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(SpecialMovement, "Kinetra::SpecialMovement", HOST_FIELD(movementType), HOST_FIELD(movementData));

} // namespace Kinetra
