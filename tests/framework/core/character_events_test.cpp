// Character events and entry points, and finding the character through its loader.
#include <gtest/gtest.h>

#include "framework/core/character_loader.hpp"
#include "framework/core/movement/damage_movement.hpp"
#include "framework/level/level_manager.hpp"
#include "framework/input/disabled_input.hpp"
#include "host/core/log.hpp"
#include "support/character_fixture.hpp"

namespace {

using namespace TestSupport;

// Keeps the amount and the death flag of each call in order, so a test can tell a plain hit from a
// kill that was passed on to it.
struct Hurt : Direct<Kinetra::DamageMovement> {
    std::vector<std::pair<int, bool>> hits;
    void Damage(const Kinetra::DamageInfo& info, bool death) override { hits.emplace_back(info.Amount(), death); }
};
// Counts just the calls that carry the death flag; a plain hit leaves deaths at 0.
struct Dying : Direct<Kinetra::DeathMovement> {
    int deaths = 0;
    void Damage(const Kinetra::DamageInfo&, bool death) override { deaths += death ? 1 : 0; }
};

TEST(CharacterEvents, DamageKillRespawnAndSceneExitReachTheirListeners) {
    // without a damage movement, damage changes nothing
    Host::TestScene scene;
    auto hero = MakeCharacter(scene.GetEngine(), {0, 0});
    scene.Step();
    Kinetra::Movement* before = hero.character->ActiveMovement();
    hero.character->Damage(Kinetra::DamageInfo(1, Kinetra::DamageType::PHYSICAL, {}));
    EXPECT_EQ(hero.character->ActiveMovement(), before);

    Host::TestScene scene2;
    Host::Engine& e = scene2.GetEngine();
    // Hurt joins in the same batch as the character, before the first step sets the character up,
    // so it is there when the movements are gathered.
    e.BeginBatch();
    auto h2 = MakeCharacter(e, {0, 0});
    auto& hurt2 = h2.object->AddComponent<Hurt>();
    e.EndBatch();
    scene2.Step();
    h2.character->Damage(Kinetra::DamageInfo(2, Kinetra::DamageType::FIRE, {}));
    // Damage makes the damage movement active at once, without a step in between.
    EXPECT_EQ(h2.character->ActiveMovement(), &hurt2);
    // without a death movement a kill goes to the damage movement with the death flag
    h2.character->Kill(Kinetra::DamageInfo(5, Kinetra::DamageType::PHYSICAL, {}));
    EXPECT_EQ(hurt2.hits, (std::vector<std::pair<int, bool>>{{2, false}, {5, true}}));

    int respawned = 0;
    std::vector<std::pair<std::string, std::string>> exits;
    auto r = h2.character->Respawned.Subscribe([&](Host::Object*, const Kinetra::CharacterEventArgs& a) {
        EXPECT_EQ(a.Character, h2.character);
        ++respawned;
    });
    auto x = h2.character->WillExitScene.Subscribe(
        [&](Host::Object*, const Kinetra::SceneEventArgs& a) { exits.emplace_back(a.PreviousScene, a.NewScene); });
    // Gives Respawn something to reset. It must bring the velocity back to zero and return control
    // from the damage movement to the walk movement, again without a step.
    h2.character->SetVelocityX(3);
    h2.character->Respawn();
    EXPECT_EQ(respawned, 1);
    EXPECT_EQ(h2.character->ActiveMovement(), h2.walk);
    EXPECT_EQ(h2.character->Velocity(), Host::Vector2(0, 0));
    // The caller names just the scene being entered. The one being left, "Test", is filled in from
    // the running scene and also remembered as the previous level.
    h2.character->AboutToExitScene("Stage1_2");
    EXPECT_EQ(exits, (std::vector<std::pair<std::string, std::string>>{{"Test", "Stage1_2"}}));
    EXPECT_EQ(Kinetra::LevelManager::PreviousLevel(), "Test");
}

// With both movements present the kill must reach Dying. The bare character has neither, so its
// kill ends in a warning and leaves the active movement as it was.
TEST(CharacterEvents, KillPrefersTheDeathMovementAndWarnsWithoutOne) {
    Host::TestScene scene;
    Host::Engine& e = scene.GetEngine();
    e.BeginBatch();
    auto hero = MakeCharacter(e, {0, 0});
    hero.object->AddComponent<Hurt>();
    auto& dying = hero.object->AddComponent<Dying>();
    e.EndBatch();
    scene.Step();
    hero.character->Kill(Kinetra::DamageInfo(1, Kinetra::DamageType::PHYSICAL, {}));
    EXPECT_EQ(dying.deaths, 1);

    Host::TestScene bare;
    auto plain = MakeCharacter(bare.GetEngine(), {0, 0});
    bare.Step();
    // Set up after the first step, so the warning it holds comes from Kill and not from start-up.
    Host::LogCapture log;
    Kinetra::Movement* before = plain.character->ActiveMovement();
    plain.character->Kill(Kinetra::DamageInfo(1, Kinetra::DamageType::PHYSICAL, {}));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "Received kill but no death movement was found. You should add a death movement!"));
    EXPECT_EQ(plain.character->ActiveMovement(), before);
}

// The second switch-off must not stack. If it saved the DisabledInput as the input to restore, a
// single switch-on would bring that back and the character would stay without control.
TEST(CharacterEvents, SwitchingInputOffTwiceAndOnOnceRestoresIt) {
    Host::TestScene scene;
    auto hero = MakeCharacter(scene.GetEngine(), {0, 0});
    scene.Step();
    hero.character->InputEnabled(false);
    hero.character->InputEnabled(false);
    EXPECT_FALSE(hero.character->InputEnabled());
    EXPECT_EQ(hero.object->GetComponents<Kinetra::DisabledInput>().size(), 1u);
    // While switched off, Input() still returns an object to read from; its axis reports 0.
    EXPECT_EQ(hero.character->Input()->HorizontalAxis(), 0);
    hero.character->InputEnabled(true);
    EXPECT_EQ(hero.character->Input(), hero.input);
}

TEST(CharacterLoading, ListenersBeforeAndAfterTheCharacterHearItLoaded) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    std::vector<std::string> heard;
    auto& early = e.CreateObject("EarlyListener");
    auto& loaderObject = e.CreateObject("Loader");
    auto& loader = loaderObject.AddComponent<Kinetra::CharacterLoader>();
    EXPECT_EQ(Kinetra::CharacterLoader::GetCharacterLoader(), nullptr); // registered only by SetCharacter
    // Subscribed before the character exists, the other listener after; both must hear the same
    // load.
    auto c1 = loader.CharacterLoaded.Subscribe(&early, [&](Host::Object*, const Kinetra::CharacterEventArgs&) { heard.push_back("early"); });
    auto hero = MakeCharacter(e, {0, 0});
    // Starts inactive so that its activation by the loader can be seen.
    hero.object->SetActive(false);
    auto& late = e.CreateObject("LateListener");
    auto c2 = loader.CharacterLoaded.Subscribe(&late, [&](Host::Object*, const Kinetra::CharacterEventArgs& a) {
        EXPECT_EQ(a.Character, hero.character);
        heard.push_back("late");
    });
    loader.SetCharacter(hero.character);
    // A second call registers no second loader but does load again. Two loads with two listeners
    // each give the four entries expected below, in subscription order within each load.
    loader.SetCharacter(hero.character);
    EXPECT_EQ(Kinetra::CharacterLoader::GetCharacterLoaders().size(), 1u); // registered once
    EXPECT_EQ(Kinetra::CharacterLoader::GetCharacterLoaderForCharacter(hero.character), &loader);
    EXPECT_FALSE(hero.object->ActiveSelf()); // delay 0 still waits for the next frame
    scene.Step();
    EXPECT_TRUE(hero.object->ActiveSelf());
    EXPECT_EQ(heard, (std::vector<std::string>{"early", "late", "early", "late"}));

    // Destroying the loader's object must also take the loader out of the static registry, or
    // later lookups would return a dead one. This is checked after a step.
    e.Destroy(loaderObject);
    scene.Step();
    EXPECT_EQ(Kinetra::CharacterLoader::GetCharacterLoader(), nullptr);
}

TEST(CharacterLoading, LoadersWithAnIdLoadOnlyWhenChosen) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    // The choice of characters is static and outlives the scene. It is reset here and again at the
    // end, so that neither an earlier test nor this one affects another.
    Kinetra::CharacterLoader::ShouldLoadCharacters({});
    Kinetra::CharacterLoader::ShouldLoadCharacter("blue");
    // Choosing the same id twice keeps one entry.
    Kinetra::CharacterLoader::ShouldLoadCharacter("blue");
    EXPECT_EQ(Kinetra::CharacterLoader::CharactersToLoad()->size(), 1u);
    auto& loader = e.CreateObject("Loader").AddComponent<Kinetra::CharacterLoader>();
    loader.characterId = "red";
    auto hero = MakeCharacter(e, {0, 0});
    hero.object->SetActive(false);
    // Registers the loader although "red" was not chosen, so it can still be found by its id. What
    // the missing choice blocks is the load: the character stays inactive.
    loader.SetCharacter(hero.character);
    scene.Step(3);
    EXPECT_FALSE(hero.object->ActiveSelf());
    EXPECT_EQ(Kinetra::CharacterLoader::GetCharacterLoaderForCharacters("red"), &loader);

    Host::LogCapture log;
    auto& multi = e.CreateObject("Multi").AddComponent<Kinetra::MultiCharacterLoader>();
    // "green" is not among the chosen ids either. With no entry left to load, the multi loader
    // warns instead of staying silent.
    multi.characters.push_back({"green", Host::Ref<Kinetra::Character>(hero.character)});
    scene.Step(3);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "No characters were loaded. Check character ids!"));
    Kinetra::CharacterLoader::ShouldLoadCharacters({});
}

} // namespace
