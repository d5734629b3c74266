#pragma once
// Helpers for level-object tests: a hurtable that counts its hits and a platform box (the
// input with action buttons is the character fixture's ActionInput).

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

// An object at `centre` with a solid box of `size` and the component T.
template <class T>
T& MakeBox(Host::Engine& e, Host::Vector2 centre, Host::Vector2 size, const char* name = "Box") {
    auto& o = e.CreateObject(name);
    o.Transform().Position({centre.x, centre.y, 0});
    o.AddComponent<Host::BoxCollider2D>().Size(size);
    return o.AddComponent<T>();
}

} // namespace TestSupport
