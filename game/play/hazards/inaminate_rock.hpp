#pragma once
#include "game/play/hazards/inaminate_object_base.hpp"

// Hurts the hero on contact.
class InaminateRock : public InaminateObjectBase {
public:
    void Explosion() override { ExplodeHere(); }
};
