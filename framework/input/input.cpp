#include "framework/input/input.hpp"

#include "host/core/registry.hpp"

namespace Kinetra {

// Abstract: registered so that data and searches can name it as the base of every input.
HOST_REGISTER(Input, "Kinetra::Input");

} // namespace Kinetra
