/*
 * Registers a platform with its IsDrop field; Drop itself is empty.
 */
#include "game/play/platform_movement.hpp"

#include "host/registry.hpp"

void PlatformMovement::Drop() {}

HOST_REGISTER(PlatformMovement, "PlatformMovement", HOST_FIELD(IsDrop));
