#pragma once
#include "host/app.hpp"

namespace Game {

inline constexpr const char* kFirstScene = "Empty";

// Registers the game's scenes and services with a new engine.
void Setup(Host::Engine& engine, const Host::AppOptions& options);

} // namespace Game
