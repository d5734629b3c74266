/*
 * Registers the component with its renderer reference as a field.
 */
#include "game/play/foundation/sprite_forwarder.hpp"

#include "host/core/registry.hpp"

HOST_REGISTER(SpriteForwarder, "SpriteForwarder", HOST_FIELD(proxyRenderer));
