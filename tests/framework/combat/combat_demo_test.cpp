// The combat demo played from its committed input script, as `torvik --scene CombatDemo
// --input assets/input/combat_demo.txt` does: a stone and two sword swings take the dummy's
// three health points one at a time, and the dummy is removed a second after the last.
#include <gtest/gtest.h>

#include <vector>

#include "framework/combat/character_health.hpp"
#include "framework/combat/projectile.hpp"
#include "framework/core/character.hpp"
#include "framework/items/item_manager.hpp"
#include "host/core/test_scene.hpp"
#include "host/input/input.hpp"

namespace {

TEST(CombatDemo, AStoneAndTwoSwingsTakeTheDummyAndItIsRemoved) {
    Host::EngineConfig config = Host::TestScene::InMemory();
    config.assetRoot = TORVIK_ASSETS_DIR;
    Host::Engine engine(config);
    std::string error;
    ASSERT_TRUE(engine.Service<Host::Input>().LoadScript(engine.AssetPath("input/combat_demo.txt"), error))
        << error;
    ASSERT_TRUE(engine.LoadSceneNow("CombatDemo"));
    Host::GameObject* dummy = engine.Find("Dummy");
    Host::GameObject* hero = engine.Find("Character");
    ASSERT_NE(dummy, nullptr);
    ASSERT_NE(hero, nullptr);
    auto* dummyHealth = dummy->GetComponent<Kinetra::CharacterHealth>();
    auto* items = hero->GetComponent<Kinetra::ItemManager>();
    ASSERT_NE(dummyHealth, nullptr);
    ASSERT_NE(items, nullptr);
    std::vector<std::string> hits; // what took each point
    std::vector<int> hitFrames;
    int frame = 0;
    auto sub = dummyHealth->Damaged.Subscribe([&](Host::Object*, const Kinetra::DamageInfoEventArgs&) {
        const auto& attack = hero->GetComponent<Kinetra::Character>()->AttackName();
        hits.push_back(attack.value_or("(none)"));
        hitFrames.push_back(frame);
    });
    int deathFrame = 0;
    auto died = dummyHealth->Died.Subscribe(
        [&](Host::Object*, const Kinetra::DamageInfoEventArgs&) { deathFrame = frame; });
    for (frame = 1; frame <= 600 && engine.Find("Dummy"); ++frame) {
        engine.Step(Host::Engine::kHeadlessFrame);
        if (frame == 30) {
            EXPECT_EQ(items->ItemCount("stone"), 2) << "one stone thrown";
        }
    }
    // the stone is no attack of the character's by the time it lands; the sword is
    EXPECT_EQ(hits, (std::vector<std::string>{"(none)", "Sword", "Sword"}));
    ASSERT_EQ(hitFrames.size(), 3u);
    EXPECT_GT(hitFrames[1] - hitFrames[0], 30) << "each hit after the dummy's invulnerability";
    EXPECT_GT(hitFrames[2] - hitFrames[1], 30);
    EXPECT_EQ(deathFrame, hitFrames[2]);
    EXPECT_EQ(engine.Find("Dummy"), nullptr) << "removed";
    EXPECT_NEAR(frame - deathFrame, 60, 2) << "a second after its death";
    EXPECT_EQ(items->ItemCount("stone"), 2);
    EXPECT_EQ(engine.FindObjectsOfType<Kinetra::Projectile>().size(), 0u);
}

} // namespace
