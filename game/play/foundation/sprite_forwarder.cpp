#include "game/play/sprite_forwarder.hpp"

#include "host/registry.hpp"

HOST_REGISTER(SpriteForwarder, "SpriteForwarder", HOST_FIELD(proxyRenderer));
HOST_REGISTER(Pelmora::PelmoraScripts, "Pelmora::PelmoraScripts");
