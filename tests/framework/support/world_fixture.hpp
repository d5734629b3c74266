#pragma once
// Helpers for level-object tests: a hurtable that counts its hits, an input with action
// buttons, and a platform box.
#include <map>

#include "framework/combat/damage_info.hpp"
#include "host/core/component.hpp"
#include "host/physics/collider2d.hpp"
#include "support/character_fixture.hpp"

namespace TestSupport {

// Stands in for a hurt box: it belongs to `mob` and counts the hits it takes.
struct CountingHurtBox : Host::Component, Kinetra::IHurtable {
    Kinetra::IMob* mob = nullptr;
    int hits = 0;
    Kinetra::DamageInfo last;
    void Damage(const Kinetra::DamageInfo& info) override {
        ++hits;
        last = info;
    }
    Kinetra::IMob* Mob() const override { return mob; }
};

// A scripted input whose action buttons tests set.
struct ActionInput : ScriptedInput {
    std::map<int, Kinetra::ButtonState> actions;
    Kinetra::ButtonState GetActionButtonState(int index) override {
        auto it = actions.find(index);
        return it == actions.end() ? Kinetra::ButtonState::NONE : it->second;
    }
};

// An object at `centre` with a solid box of `size` and the component T.
template <class T>
T& MakeBox(Host::Engine& e, Host::Vector2 centre, Host::Vector2 size, const char* name = "Box") {
    auto& o = e.CreateObject(name);
    o.Transform().Position({centre.x, centre.y, 0});
    o.AddComponent<Host::BoxCollider2D>().Size(size);
    return o.AddComponent<T>();
}

} // namespace TestSupport
