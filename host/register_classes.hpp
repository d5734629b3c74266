#pragma once

namespace Host {

// Registers the engine's own classes (objects' components, colliders, renderers, UI, tweens).
// Safe to call again. The program and the test scene call it; the layers above call it first
// from their own RegisterClasses.
void RegisterClasses();

} // namespace Host
