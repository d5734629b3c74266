#pragma once
#include "game/play/hazards/inaminate_object_base.hpp"

// Kills the hero on contact and withstands fireballs.
class InaminateFire : public InaminateObjectBase {
public:
    void Explosion() override { ExplodeHere(); }
};
