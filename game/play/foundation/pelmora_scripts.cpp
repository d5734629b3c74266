/*
 * Registers the component with the host under its qualified name, without fields.
 */
#include "game/play/foundation/pelmora_scripts.hpp"

#include "host/core/registry.hpp"

namespace Pelmora {
HOST_REGISTER(Pelmora::PelmoraScripts, "Pelmora::PelmoraScripts");
} // namespace Pelmora
