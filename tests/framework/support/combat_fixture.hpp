#pragma once
// Headless scenes for combat: characters with a health and a hurt box on a floor, hit boxes
// and hurtables beside them, an input with action buttons, and a clock for long frames.
#include <array>
#include <string>
#include <vector>

#include "framework/combat/character_health.hpp"
#include "framework/combat/character_hit_box.hpp"
#include "framework/combat/character_hurt_box.hpp"
#include "framework/core/movement/damage_movement.hpp"
#include "framework/core/time_manager.hpp"
#include "host/physics/collider2d.hpp"
#include "support/character_fixture.hpp"

namespace TestSupport {

inline constexpr int kCombatLayer = 2; // "Ignore Raycast": no character ray sees hit and hurt boxes

// The character's damage reaction, counted.
struct ReactionProbe : Direct<Kinetra::DamageMovement> {
    int hurts = 0, deaths = 0;
    void Damage(const Kinetra::DamageInfo& info, bool death) override {
        damageInfo = info;
        isDeath = death;
        ++(death ? deaths : hurts);
    }
};

// A hurtable that keeps what it is sent, standing for the mob the test names.
struct HitRecorder : Host::Component, Kinetra::IHurtable {
    Host::Ref<Kinetra::IMob> mob;
    std::vector<Kinetra::DamageInfo> hits;
    void Damage(const Kinetra::DamageInfo& info) override { hits.push_back(info); }
    Kinetra::IMob* Mob() const override { return mob.Get(); }
};

// A clock whose frames may be as long as `maxFrame` seconds.
inline Kinetra::TimeManager& Clock(Host::Engine& engine, float maxFrame) {
    Kinetra::TimeManager* clock = Kinetra::TimeManager::Instance();
    clock->maximumFrameTime = maxFrame;
    (void)engine;
    return *clock;
}

// A trigger box on the combat layer: a child of `parent` (or a root) at world `position`.
inline Host::BoxCollider2D& AddTrigger(Host::Engine& engine, const std::string& name, Host::Transform* parent,
                                       Host::Vector2 position, Host::Vector2 size = {1, 1}) {
    auto& o = engine.CreateObject(name, parent);
    o.Layer(kCombatLayer);
    o.Transform().Position({position.x, position.y, 0});
    auto& box = o.AddComponent<Host::BoxCollider2D>();
    box.Size(size);
    box.IsTrigger(true);
    return box;
}

// A hit box of kind `T` under `owner`, its collider off until it is enabled.
template <class T = Kinetra::CharacterHitBox>
inline T& AddHitBox(Host::Engine& engine, Host::Transform* owner, Host::Vector2 position,
                    Host::Vector2 size = {1, 1}) {
    auto& box = AddTrigger(engine, "HitBox", owner, position, size);
    box.Enabled(false);
    return box.GameObject().AddComponent<T>();
}

struct Fighter {
    TestCharacter body;
    Kinetra::CharacterHealth* health = nullptr;
    Kinetra::CharacterHurtBox* hurtBox = nullptr;
    ReactionProbe* reactions = nullptr;
    Kinetra::Character& character() const { return *body.character; }
};

// A character with its feet at `feet`, `health` points and `lives` lives, a hurt box the size
// of its body and a counted damage reaction; `extra` runs in the same batch, before the
// creation hooks.
template <class Extra>
inline Fighter MakeFighter(Host::Engine& engine, Host::Vector2 feet, int health, int lives, Extra&& extra) {
    Fighter f;
    engine.BeginBatch();
    f.body = MakeCharacter(engine, feet);
    f.health = &f.body.object->AddComponent<Kinetra::CharacterHealth>();
    f.health->startingHealth = f.health->maxHealth = health;
    f.health->startingLives = f.health->maxLives = lives;
    f.reactions = &f.body.object->AddComponent<ReactionProbe>();
    auto& hurt =
        AddTrigger(engine, "HurtBox", &f.body.object->Transform(), {feet.x, feet.y + 0.8f}, {0.8f, 1.6f});
    f.hurtBox = &hurt.GameObject().AddComponent<Kinetra::CharacterHurtBox>();
    extra(f);
    engine.EndBatch();
    return f;
}

inline Fighter MakeFighter(Host::Engine& engine, Host::Vector2 feet, int health = 3, int lives = 3) {
    return MakeFighter(engine, feet, health, lives, [](Fighter&) {});
}

} // namespace TestSupport
