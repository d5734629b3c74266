#pragma once
// Headless scenes for the level state: a character with a health (and, when asked, an
// inventory) on a floor, and readers of the stored settings.
#include <string>

#include "framework/combat/character_health.hpp"
#include "framework/items/item_manager.hpp"
#include "host/core/test_scene.hpp"
#include "host/storage/player_settings.hpp"
#include "support/character_fixture.hpp"

namespace TestSupport {

inline Host::PlayerSettings& Store(Host::Engine& engine) { return engine.Service<Host::PlayerSettings>(); }

struct LevelHero {
    TestCharacter body;
    Kinetra::CharacterHealth* health = nullptr;
    Kinetra::ItemManager* items = nullptr;
};

// A character standing on a floor at y 0, with `lives` lives, built in one batch with the
// components `extra` adds (flags are set there, before the creation hooks run).
template <class Extra>
inline LevelHero MakeLevelHero(Host::Engine& engine, int lives, Extra&& extra) {
    BuildRows(engine, {"####################"});
    LevelHero hero;
    engine.BeginBatch();
    hero.body = MakeCharacter(engine, {2, 1});
    hero.health = &hero.body.object->AddComponent<Kinetra::CharacterHealth>();
    hero.health->startingLives = hero.health->maxLives = lives;
    hero.health->maxHealth = hero.health->startingHealth = 3;
    extra(hero);
    engine.EndBatch();
    return hero;
}

inline LevelHero MakeLevelHero(Host::Engine& engine, int lives = 3) {
    return MakeLevelHero(engine, lives, [](LevelHero&) {});
}

} // namespace TestSupport
