// The grapple demo played in-process from its committed input script, as `torvik --scene
// GrappleDemo --input assets/input/grapple_demo.txt` does: the character crosses the pit by
// hook and lands on the far ledge, then a fan of three stones and a two-hit combo take the
// dummy's five health points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/combat/basic_attacks.hpp"
#include "framework/combat/character_health.hpp"
#include "framework/combat/special_movement_grappling_hook.hpp"
#include "framework/core/character.hpp"
#include "host/core/test_scene.hpp"
#include "host/input/input.hpp"

namespace {

using Kinetra::GrapplingHookState;

// Plays the scripted input one headless frame at a time and samples the hook, the hero's animation
// and its height after each step. Handlers subscribed before the first step record the names of
// started attacks and of whatever was running when the dummy lost a point. The first loop covers
// the crossing; the second carries on in the same engine, so the script's frame count is not
// restarted and the fight begins from the landing. The crossing is checked between the two, while
// the character stands on the far ledge.
TEST(GrappleDemo, TheHookCarriesTheCharacterAcrossAndTheFanAndComboTakeTheDummy) {
    Host::EngineConfig config = Host::TestScene::InMemory();
    config.assetRoot = TORVIK_ASSETS_DIR;
    Host::Engine engine(config);
    std::string error;
    ASSERT_TRUE(engine.Service<Host::Input>().LoadScript(engine.AssetPath("input/grapple_demo.txt"), error)) << error;
    ASSERT_TRUE(engine.LoadSceneNow("GrappleDemo"));
    Host::GameObject* hero = engine.Find("Character");
    Host::GameObject* dummy = engine.Find("Dummy");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(dummy, nullptr);
    auto* character = hero->GetComponent<Kinetra::Character>();
    auto* dummyHealth = dummy->GetComponent<Kinetra::CharacterHealth>();
    std::vector<std::string> started;
    auto starts = character->AttackStarted.Subscribe(
        [&](Host::Object*, const Kinetra::AttackEventArgs& e) { started.push_back(e.Name); });
    std::vector<std::string> hits; // what took each point
    auto damaged = dummyHealth->Damaged.Subscribe([&](Host::Object*, const Kinetra::DamageInfoEventArgs&) {
        // A stone can land when no attack is running, so the missing name is stored as a marker
        // instead of being read.
        hits.push_back(character->AttackName().value_or("(none)"));
    });
    bool died = false;
    auto death = dummyHealth->Died.Subscribe([&](Host::Object*, const Kinetra::DamageInfoEventArgs&) { died = true; });

    bool held = false, swung = false;
    float lowest = 0;
    Kinetra::SpecialMovement_GrapplingHook* hook = nullptr;
    for (int frame = 1; frame <= 190; ++frame) {
        engine.Step(Host::Engine::kHeadlessFrame);
        // The movement may not be on the hero before the first steps have run, so it is looked up
        // until found, and frames without it are not sampled.
        if (!hook) hook = hero->GetComponent<Kinetra::SpecialMovement_GrapplingHook>();
        if (!hook) continue;
        // Held is updated before swung, so a swing counts only from the frame the hook has hold,
        // that frame included. Both stay true once set.
        held = held || hook->state == GrapplingHookState::AUTO_RETRACTING;
        swung = swung || (held && character->AnimationState() == Kinetra::AnimationState::GRAPPLE_SWING);
        lowest = std::min(lowest, hero->Transform().Position().y);
    }
    ASSERT_NE(hook, nullptr);
    EXPECT_TRUE(held && swung);
    EXPECT_LT(lowest, -1.5f) << "the swing dips into the pit";
    const Host::Vector3 landed = hero->Transform().Position();
    EXPECT_GT(landed.x, 2.3f) << "on the far ledge, which starts at x 2";
    EXPECT_NEAR(landed.y, -1.2f, 1e-3f) << "standing on its top at y -2";
    EXPECT_TRUE(character->Grounded());
    EXPECT_EQ(hook->state, GrapplingHookState::NONE);

    // Ends at the dummy's death or at frame 900, so a script that misses fails the next check
    // instead of running on.
    for (int frame = 191; frame <= 900 && !died; ++frame)
        engine.Step(Host::Engine::kHeadlessFrame);
    EXPECT_TRUE(died);
    EXPECT_EQ(started, (std::vector<std::string>{"Fan", "Punch", "Kick"})) << "the combo's second attack started";
    // Fatal, because the lines below index the fourth and fifth hits, which follow the three
    // stones.
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(hits[3], "Punch");
    EXPECT_EQ(hits[4], "Kick");
}

} // namespace
