#pragma once

namespace Kinetra {

// Registers the engine's classes, then the framework's. Safe to call again.
void RegisterClasses();

} // namespace Kinetra
