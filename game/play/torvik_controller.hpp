#pragma once
#include "game/play/singleton_game.hpp"

// The switch of the player's controls. (The level flow's view of it: the full controller
// replaces this on merge.)
class TorvikController : public Pelmora::SingletonGame<TorvikController> {
public:
    bool IsController = false;
    void EnableController() { IsController = true; }
    void DisableController() { IsController = false; }

protected:
    void OnStart() override { IsController = true; }
};
