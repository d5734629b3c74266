#include "framework/character/trigger_as_button_input.hpp"

#include "host/registry.hpp"

namespace Kinetra {

HOST_REGISTER(TriggerAsButtonInput, "Kinetra::TriggerAsButtonInput", HOST_BASE(StandardInput));

} // namespace Kinetra
