#pragma once
#include "game/play/game_base.hpp"

// Base of the inanimate hazards (tag "Inaminate").
class InaminateObjectBase : public GameBase {
public:
    int score = 0; // points for destroying it with a fireball

    // Leaves an "Explosion" effect where the hazard stands and removes the hazard.
    virtual void Explosion() = 0;

protected:
    // What every kind does on Explosion().
    void ExplodeHere();
};

// The kinds of hazard. The hero's and the bullets' rules tell them apart by class: a rock
// hurts, a fire, boulder or icicle kills, and a fire withstands fireballs.
class InaminateRock : public InaminateObjectBase {
public:
    void Explosion() override { ExplodeHere(); }
};

class InaminateFire : public InaminateObjectBase {
public:
    void Explosion() override { ExplodeHere(); }
};

class InaminateBoulder : public InaminateObjectBase {
public:
    bool IsMove = false;
    void Explosion() override { ExplodeHere(); }
    // Wakes the boulder (the path camera reaches it): its body turns dynamic.
    void Movement();
};

class InaminateIcicle : public InaminateObjectBase {
public:
    void Explosion() override { ExplodeHere(); }
};
