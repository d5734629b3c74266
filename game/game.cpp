#include "game/game.hpp"

namespace Game {

void Setup(Host::Engine& engine, const Host::AppOptions&) {
    // An empty start scene until the game's screens exist.
    engine.RegisterScene("Empty", [](Host::Engine&) {});
}

} // namespace Game
