#pragma once
#include "host/core/app.hpp"

namespace Game {

inline constexpr const char* kFirstScene = "MenuScene";

// The scene the program starts with: the play scene when a level was asked for.
const char* FirstScene(const Host::AppOptions& options);

// What the game accepts of the flags: --level 1 to GameManager::kLevelCount.
Host::AppLimits FlagLimits();

// Refuses a run the game cannot play (empty when it can): a --level whose template does not
// exist yet. Runs before Setup, so a refused level is never stored.
std::string CheckOptions(Host::Engine& engine, const Host::AppOptions& options);

// Registers the game's scenes and services with a new engine.
void Setup(Host::Engine& engine, const Host::AppOptions& options);

} // namespace Game
