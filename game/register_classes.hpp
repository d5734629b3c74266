#pragma once

namespace Game {

// Registers the engine's and the framework's classes, then the game's. Safe to call again.
void RegisterClasses();

} // namespace Game
