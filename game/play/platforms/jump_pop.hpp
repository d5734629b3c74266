#pragma once
#include "game/play/foundation/game_base.hpp"

// A jump pad (tag "JumpPop", on the item layer) found by the hero's
// downward rays.
class JumpPop : public GameBase {
public:
    static constexpr float kRearmSeconds = 0.5f;

    float jumpValue = 0;   // the bounce height
    bool IsAction = false; // bounced lately; cleared kRearmSeconds later

    // Bounces the hero; repeats within the lock (several rays in one frame) are ignored.
    virtual void Action();
};
