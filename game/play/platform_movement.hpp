#pragma once
#include "game/play/game_base.hpp"

// A level platform that travels along a path or drops when stood on. The hero rides it by
// becoming its child.
class PlatformMovement : public GameBase {
public:
    bool IsDrop = false; // a dropping platform

    // Lets a dropping platform fall; the hero calls it every frame it stands on one and only
    // the first call acts.
    virtual void Drop();
};
