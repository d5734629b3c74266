#pragma once
#include "game/play/foundation/game_base.hpp"

// Base of the inanimate hazards (tag "Inaminate"). The hero's and the bullets' rules tell the
// kinds apart by class: a rock hurts, a fire, boulder or icicle kills, and a fire withstands
// fireballs.
class InaminateObjectBase : public GameBase {
public:
    int score = 0; // points for destroying it with a fireball

    // Leaves an "Explosion" effect where the hazard stands and removes the hazard.
    virtual void Explosion() = 0;

protected:
    // What every kind does on Explosion().
    void ExplodeHere();
};
