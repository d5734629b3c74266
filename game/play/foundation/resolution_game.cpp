/*
 * Describes the struct's three fields to the host's registry.
 */
#include "game/play/foundation/resolution_game.hpp"

#include "host/core/registry.hpp"

HOST_STRUCT(ResolutionGame, HOST_FIELD(Obj), HOST_FIELD(Position), HOST_FIELD(Scale));
