/*
 * Registers the type with GroundMovement as its base and no fields.
 */
#include "framework/movements/ground/ground_movement_stairs.hpp"

#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(GroundMovement_Stairs, "Kinetra::GroundMovement_Stairs", HOST_BASE(GroundMovement));

} // namespace Kinetra
