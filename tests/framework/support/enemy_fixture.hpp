#pragma once
// Headless scenes for framework enemies: an enemy object built in one batch (so its Init runs at
// the first step), and stand-ins for its decider, movements and death movement that write what
// they are asked into a shared journal.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/combat/enemy.hpp"
#include "framework/enemies/enemy_ai.hpp"
#include "framework/enemies/enemy_hurt_box.hpp"
#include "framework/enemies/enemy_movement.hpp"
#include "host/core/game_object.hpp"
#include "host/core/test_scene.hpp"
#include "host/physics/collider2d.hpp"

namespace Kinetra {
inline void PrintTo(EnemyState state, std::ostream* os) { *os << EnemyStateName(state); }
} // namespace Kinetra

namespace TestSupport {

inline constexpr float kEnemyFrame = 0.02f; // seconds; below the framework clock's cap

using Journal = std::vector<std::string>;

// A decider that answers a set state and counts what it is asked.
struct ProbeAI : Kinetra::EnemyAI {
    Kinetra::EnemyState answer = Kinetra::EnemyState::DEFAULT;
    bool senses = false;
    int decisions = 0;
    int damagedCalls = 0;
    Kinetra::EnemyState Decide() override {
        ++decisions;
        return answer;
    }
    bool Sense() override { return senses; }
    void Damaged() override { ++damagedCalls; }
};

// Writes "<name>.<call>" for each call into the journal.
template <class Base>
struct Journaled : Base {
    std::string name = "M";
    Journal* journal = nullptr;
    bool answer = true;  // what DoMove answers
    bool holdOn = false; // what LosingControl answers
    int facing = 0;
    Kinetra::AnimationState animation = Kinetra::AnimationState::IDLE;
    int moves = 0;

    void Note(const char* call) {
        if (journal) journal->push_back(name + "." + call);
    }
    bool DoMove() override {
        ++moves;
        Note("DoMove");
        return answer;
    }
    void GainingControl() override { Note("GainingControl"); }
    bool LosingControl() override {
        Note("LosingControl");
        return holdOn;
    }
    void DoDamage(const Kinetra::DamageInfo&) override { Note("DoDamage"); }
    void DoDeath(const Kinetra::DamageInfo&) override { Note("DoDeath"); }
    void HitCharacter(Kinetra::Character*, const Kinetra::DamageInfo&) override { Note("HitCharacter"); }
    int FacingDirection() const override { return facing; }
    Kinetra::AnimationState AnimationState() const override { return animation; }
};

using ProbeMovement = Journaled<Kinetra::EnemyMovement>;
using ProbeDeath = Journaled<Kinetra::EnemyDeathMovement>;

// An enemy that counts the pieces of work its movements report finished.
struct CountingEnemy : Kinetra::Enemy {
    int completions = 0;
    void MovementComplete() override { ++completions; }
};

// An enemy object "Enemy" at `position`; `extra(object, enemy)` adds its companions in the same
// batch, before the creation hooks.
template <class E = Kinetra::Enemy, class Extra>
inline E& MakeEnemy(Host::Engine& engine, Host::Vector2 position, Extra&& extra) {
    engine.BeginBatch();
    auto& o = engine.CreateObject("Enemy");
    o.Transform().Position({position.x, position.y, 0});
    E& enemy = o.AddComponent<E>();
    extra(o, enemy);
    engine.EndBatch();
    return enemy;
}

template <class E = Kinetra::Enemy>
inline E& MakeEnemy(Host::Engine& engine, Host::Vector2 position) {
    return MakeEnemy<E>(engine, position, [](Host::GameObject&, E&) {});
}

// A child "HurtBox" of the enemy object: a trigger with an EnemyHurtBox.
inline Kinetra::EnemyHurtBox& AddEnemyHurtBox(Host::Engine& engine, Host::GameObject& enemy) {
    auto& o = engine.CreateObject("HurtBox", &enemy.Transform());
    o.Layer(2);
    auto& box = o.AddComponent<Host::BoxCollider2D>();
    box.Size({0.8f, 0.8f});
    box.IsTrigger(true);
    return o.AddComponent<Kinetra::EnemyHurtBox>();
}

// A static box: `size` centred at `centre`, turned by `degrees` about its centre.
inline Host::BoxCollider2D& AddBox(Host::Engine& engine, Host::Vector2 centre, Host::Vector2 size,
                                   float degrees = 0, int layer = 0) {
    auto& o = engine.CreateObject("Box");
    o.Layer(layer);
    o.Transform().Position({centre.x, centre.y, 0});
    if (degrees != 0) o.Transform().Rotation(degrees);
    auto& box = o.AddComponent<Host::BoxCollider2D>();
    box.Size(size);
    return box;
}

inline Kinetra::DamageInfo Hit(int amount = 1) { return Kinetra::DamageInfo(amount, Kinetra::DamageType::PHYSICAL, {}); }

} // namespace TestSupport
