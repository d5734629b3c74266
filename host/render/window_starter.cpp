// Opens the program's window when it runs with a display (see Host::RunApp).
#include "host/core/app.hpp"
#include "host/input/input.hpp"
#include "host/render/renderer.hpp"

namespace Host {
namespace {
bool StartWindow(Engine& engine, const AppOptions&) {
    if (!engine.Service<Renderer>().OpenWindow("Torvik", Renderer::kDefaultWidth, Renderer::kDefaultHeight))
        return false;
    engine.Service<Input>().EnableDevices();
    return true;
}
[[maybe_unused]] const bool registered = (SetWindowStarter(StartWindow), true);
} // namespace
} // namespace Host
