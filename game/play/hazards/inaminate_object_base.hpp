#pragma once
#include <cstdint>

#include "game/play/foundation/game_base.hpp"
#include "host/core/ref.hpp"
#include "host/core/transform.hpp"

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

// Rolls left once the camera's wake-up area reaches it. Its rotation is frozen, so moving it
// along its own left axis stays horizontal while physics lets it fall and collide.
class InaminateBoulder : public InaminateObjectBase {
public:
    float speed = 0; // units per second
    bool IsMove = false;

    void Explosion() override { ExplodeHere(); }
    // Makes its body dynamic and sets it rolling.
    void Movement();

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

// Hangs until something crosses the line from `a` to `b`, then falls as a solid body and is
// removed 2 s later.
class InaminateIcicle : public InaminateObjectBase {
public:
    static constexpr float kLifeAfterFall = 2;

    Host::Ref<Host::Transform> a;
    Host::Ref<Host::Transform> b;
    int mask = 0; // layers that set it off
    bool IsAction = false;

    void Explosion() override { ExplodeHere(); }

protected:
    void OnUpdate() override;

private:
    void Fall();
};
