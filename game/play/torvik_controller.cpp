#include "game/play/torvik_controller.hpp"

#include "host/registry.hpp"

HOST_REGISTER(TorvikController, "TorvikController");
