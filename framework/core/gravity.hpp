#pragma once
#include "host/core/component.hpp"

namespace Kinetra {

class Character;

// Accelerates the character downward and moves it by its vertical speed.
class Gravity : public Host::Component {
public:
    bool usePhysics2dGravity = false;
    float gravity = -20;
    Character* character = nullptr; // the owning character, set by Init

    virtual float Value() const;
    virtual bool IsGravityFlipped() const { return false; }
    virtual void Init(Character* c) { character = c; }
    virtual void ApplyGravity();
};

} // namespace Kinetra
