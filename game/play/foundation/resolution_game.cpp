#include "game/play/resolution_game.hpp"

#include "host/registry.hpp"

HOST_STRUCT(ResolutionGame, HOST_FIELD(Obj), HOST_FIELD(Position), HOST_FIELD(Scale));
