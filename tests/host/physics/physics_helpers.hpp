// Small builders and a report recorder shared by the physics tests.
#pragma once
#include <string>
#include <vector>

#include "host/physics/collider2d.hpp"
#include "host/physics/collision2d.hpp"
#include "host/physics/physics2d.hpp"
#include "host/physics/rigidbody2d.hpp"
#include "host/core/test_scene.hpp"

namespace PhysicsTest {

// Runs frames of exactly one fixed step each (headless frames of 1/60 s run a fixed step in
// only five frames of six).
inline void StepFixed(Host::TestScene& scene, int steps = 1) {
    for (int i = 0; i < steps; ++i)
        scene.GetEngine().Step(0.02f);
}

inline Host::GameObject& Box(Host::TestScene& scene, const std::string& name, Host::Vector2 pos,
                             Host::Vector2 size = {1, 1}, int layer = 0, bool trigger = false) {
    auto& o = scene.Create(name);
    o.Layer(layer);
    o.Transform().Position(pos);
    auto& box = o.AddComponent<Host::BoxCollider2D>();
    box.Size(size);
    box.IsTrigger(trigger);
    return o;
}

inline Host::GameObject& Circle(Host::TestScene& scene, const std::string& name, Host::Vector2 pos,
                                float radius, bool trigger = false) {
    auto& o = scene.Create(name);
    o.Transform().Position(pos);
    auto& c = o.AddComponent<Host::CircleCollider2D>();
    c.Radius(radius);
    c.IsTrigger(trigger);
    return o;
}

// Writes every contact report it receives as "<kind> <other object>", e.g. "enter Wall".
struct Recorder : Host::Component {
    std::vector<std::string>* log = nullptr; // shared log when set, else `own`
    std::vector<std::string> own;
    std::string prefix; // "<prefix>: " in front of every line when set

    void Write(const std::string& kind, const Host::GameObject& other) {
        std::string line = (prefix.empty() ? "" : prefix + ": ") + kind + " " + other.Name();
        (log ? *log : own).push_back(line);
    }
    void OnTriggerEnter2D(Host::Collider2D& other) override { Write("enter", other.GameObject()); }
    void OnTriggerStay2D(Host::Collider2D& other) override { Write("stay", other.GameObject()); }
    void OnTriggerExit2D(Host::Collider2D& other) override { Write("exit", other.GameObject()); }
    void OnCollisionEnter2D(const Host::Collision2D& c) override { Write("collide", *c.GameObject()); }
    void OnCollisionExit2D(const Host::Collision2D& c) override { Write("part", *c.GameObject()); }

    const std::vector<std::string>& Lines() const { return log ? *log : own; }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : Lines())
            n += l == line;
        return n;
    }
};

} // namespace PhysicsTest
