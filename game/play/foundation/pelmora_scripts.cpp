#include "game/play/foundation/pelmora_scripts.hpp"

#include "host/core/registry.hpp"

HOST_REGISTER(Pelmora::PelmoraScripts, "Pelmora::PelmoraScripts");
