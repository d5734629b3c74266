#pragma once
#include "game/play/singleton_game.hpp"

// The end-of-world boss; the hero wakes it by entering the area tagged "BossIn".
class Boss : public Pelmora::SingletonGame<Boss> {
public:
    // Wakes the boss.
    virtual void Movement();
};
