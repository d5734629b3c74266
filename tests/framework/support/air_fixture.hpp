#pragma once
// A character whose air movement is a real variant made through the family wrapper, as a level
// file makes it, and hero hooks that tests set.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/movement/air_movement.hpp"
#include "framework/core/hero_hooks.hpp"
#include "framework/core/movement/movement_variable.hpp"
#include "support/character_fixture.hpp"

namespace TestSupport {

struct AirCharacter {
    Host::GameObject* object = nullptr;
    Kinetra::Character* character = nullptr;
    ScriptedInput* input = nullptr;
    WalkMovement* walk = nullptr;
    Kinetra::Gravity* gravity = nullptr;
    Kinetra::AirMovement* wrapper = nullptr;

    // The variant the wrapper created; set once the character has started.
    template <class T> T* Air() const {
        return character ? dynamic_cast<T*>(character->DefaultAirMovement()) : nullptr;
    }
    float FeetY() const { return object->Transform().Position().y - 0.8f; }
    float X() const { return object->Transform().Position().x; }
};

// A character with feet at `feet`, a walk movement and the air movement that `addAir` puts on
// its object; gravity `gravity` (the air movements' heights are worked out under it).
template <class AddAir>
AirCharacter MakeAirCharacterWith(Host::Engine& engine, Host::Vector2 feet, AddAir addAir,
                                  float gravity = -30) {
    AirCharacter t;
    engine.BeginBatch();
    auto& o = engine.CreateObject("Hero");
    o.Transform().Position({feet.x, feet.y + 0.8f, 0});
    t.input = &o.AddComponent<ScriptedInput>();
    t.gravity = &o.AddComponent<Kinetra::Gravity>();
    t.gravity->gravity = gravity;
    o.AddComponent<Kinetra::BaseCollisions>();
    t.character = &o.AddComponent<Kinetra::Character>();
    t.character->input = t.input;
    AddBoxRays(*t.character);
    t.walk = &o.AddComponent<WalkMovement>();
    addAir(o, t);
    engine.EndBatch();
    t.object = &o;
    return t;
}

// The same with an air wrapper of `movementType` reading `data`, as a level file makes it.
inline AirCharacter MakeAirCharacter(Host::Engine& engine, Host::Vector2 feet,
                                     const std::string& movementType,
                                     std::vector<Kinetra::MovementVariable> data, float gravity = -30) {
    return MakeAirCharacterWith(
        engine, feet,
        [&](Host::GameObject& o, AirCharacter& t) {
            t.wrapper = &o.AddComponent<Kinetra::AirMovement>();
            t.wrapper->MovementType(movementType);
            t.wrapper->MovementData(std::move(data));
        },
        gravity);
}

// Hero hooks that a test sets; registered for the object's lifetime.
struct TestHeroHooks : Kinetra::HeroHooks {
    bool skateBoard = false;
    bool hurt = false;
    TestHeroHooks() { Register(this); }
    ~TestHeroHooks() override { Unregister(this); }
    TestHeroHooks(const TestHeroHooks&) = delete;
    TestHeroHooks& operator=(const TestHeroHooks&) = delete;
    bool IsSkateBoard() const override { return skateBoard; }
    bool IsHurt() const override { return hurt; }
};

// Steps until the character is back on the ground after rising (or `maxFrames` pass) and
// returns the highest feet height reached. `delta` is the engine's real frame time.
template <class EachFrame>
float RunToApex(Host::Engine& engine, const AirCharacter& t, float delta, int maxFrames,
                EachFrame eachFrame) {
    float highest = t.FeetY();
    bool rose = false;
    for (int i = 0; i < maxFrames; ++i) {
        eachFrame(i);
        engine.Step(delta);
        highest = std::max(highest, t.FeetY());
        if (t.character->Velocity().y > 0) rose = true;
        if (rose && t.character->RawGrounded() && t.character->Velocity().y <= 0) break;
    }
    return highest;
}

} // namespace TestSupport
