#pragma once
#include "game/play/game_base.hpp"

// Base of the game's own enemies (tag "Enemy").
class EnemyBase : public GameBase {
public:
    int score = 0; // points for killing it
    int HP = 0;
    // Set by Death() as soon as it runs, so a dying enemy scores nothing more.
    bool IsDeath = false;

    // Wakes the enemy (the path camera reaches it).
    virtual void Movement() = 0;
    // Kills the enemy; sets IsDeath at once.
    virtual void Death() = 0;
};
