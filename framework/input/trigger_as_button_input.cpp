/*
 * Registers the component with StandardInput as its base, adding no fields.
 */
#include "framework/input/trigger_as_button_input.hpp"

#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(TriggerAsButtonInput, "Kinetra::TriggerAsButtonInput", HOST_BASE(StandardInput));

} // namespace Kinetra
