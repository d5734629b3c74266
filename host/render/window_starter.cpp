// Opens the program's window when it runs with a display (see Host::RunApp).
#include "host/core/app.hpp"
#include "host/input/input.hpp"
#include "host/render/renderer.hpp"

namespace Host {

bool StartWindow(Engine& engine, const AppOptions&) {
    if (!engine.Service<Renderer>().OpenWindow("Torvik", Renderer::kDefaultWidth, Renderer::kDefaultHeight))
        return false;
    engine.Service<Input>().EnableDevices();
    return true;
}

} // namespace Host
