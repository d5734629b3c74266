/*
 * Registers Door by name as a class built on Platform, listing no fields of its own, so its open
 * state is not among the registered fields.
 */
#include "framework/platforms/door.hpp"

#include "host/core/registry.hpp"

namespace Kinetra {

HOST_REGISTER(Door, "Kinetra::Door", HOST_BASE(Platform));

} // namespace Kinetra
