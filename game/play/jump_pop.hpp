#pragma once
#include "game/play/game_base.hpp"

// A jump pad (tag "JumpPop", on the item layer) found by the hero's downward rays.
class JumpPop : public GameBase {
public:
    float jumpValue = 0; // the bounce height

    // Bounces the hero; repeats within a short lock are ignored.
    virtual void Action();
};
