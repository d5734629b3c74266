#pragma once
#include "game/play/foundation/game_base.hpp"
#include "host/core/game_object.hpp"
#include "host/core/routine.hpp"

// An item the hero collects by touching it (tag "ItemChild").
class IItem {
public:
    virtual ~IItem() = default;
    virtual void Catch() = 0;
};

// An egg that opens when touched (tag "Egg"); `by` is what touched it: the hero's object or
// one of the hero's bullets.
class IEgg {
public:
    virtual ~IEgg() = default;
    virtual void Catch(Host::GameObject& by) = 0;
};

// Base of the collectable level objects.
class ItemBase : public GameBase {
public:
    static constexpr float kFlickerPeriod = 0.2f;
    static constexpr float kFlickerOff = 0.1f;

    // Blinks the sprite: on every 0.2 s, off 0.1 s later, for as long as the object lives.
    void Flicker();

private:
    Host::Routine FlickerSteps();
};
