#pragma once
#include <string>

#include "game/play/foundation/game_base.hpp"
#include "host/core/registry.hpp"

// The clip names an enemy plays.
struct EnemyAnimation {
    std::string idle;
    std::string jump;
    std::string death;
    std::string attack;
    std::string hurt;
};

// Base of the game's own enemies (tag "Enemy"). They do no damage themselves: the hero's
// contact rules decide what touching one does, and the hero's bullets kill them.
class EnemyBase : public GameBase {
public:
    static constexpr float kDropSeconds = 2; // a killed enemy is gone this long after its death

    EnemyAnimation EAnim;
    int score = 0; // points for killing it
    int HP = 0;
    // Set by Death() as soon as it runs, so a dying enemy scores nothing more.
    bool IsDeath = false;

    // Wakes the enemy (the path camera reaches it).
    virtual void Movement() = 0;
    // Kills the enemy; sets IsDeath at once. Later calls do nothing.
    virtual void Death() = 0;

    // The death fall: the body tumbles up and to the right, touching nothing, and the object
    // goes 2 s later.
    void DropEnemy();
};
