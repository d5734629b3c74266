#include "game/play/foundation/sprite_forwarder.hpp"

#include "host/core/registry.hpp"

HOST_REGISTER(SpriteForwarder, "SpriteForwarder", HOST_FIELD(proxyRenderer));
namespace Pelmora {
HOST_REGISTER(Pelmora::PelmoraScripts, "Pelmora::PelmoraScripts");
} // namespace Pelmora
