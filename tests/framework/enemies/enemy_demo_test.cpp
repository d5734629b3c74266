// The enemy demo played from its committed input script, as `torvik --scene EnemyDemo --input
// assets/input/enemy_demo.txt` does: the character walks up to the patroller, which stands to
// attack, and takes it with two swings; the faller walks off the ledge, falls, lands and turns at
// the right wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/combat/enemy.hpp"
#include "host/core/test_scene.hpp"
#include "host/input/input.hpp"
#include "support/enemy_fixture.hpp"

namespace {

using Kinetra::EnemyState;

TEST(EnemyDemo, TwoSwingsTakeThePatrollerAndTheFallerLandsAndTurnsAtTheWall) {
    Host::EngineConfig config = Host::TestScene::InMemory();
    config.assetRoot = TORVIK_ASSETS_DIR;
    Host::Engine engine(config);
    std::string error;
    ASSERT_TRUE(engine.Service<Host::Input>().LoadScript(engine.AssetPath("input/enemy_demo.txt"), error)) << error;
    ASSERT_TRUE(engine.LoadSceneNow("EnemyDemo"));
    Host::GameObject* patrollerObject = engine.Find("Patroller");
    Host::GameObject* fallerObject = engine.Find("Faller");
    Host::GameObject* flyerObject = engine.Find("Flyer");
    ASSERT_NE(patrollerObject, nullptr);
    ASSERT_NE(fallerObject, nullptr);
    ASSERT_NE(flyerObject, nullptr);
    auto* patroller = patrollerObject->GetComponent<Kinetra::Enemy>();
    auto* faller = fallerObject->GetComponent<Kinetra::Enemy>();
    auto* flyer = flyerObject->GetComponent<Kinetra::Enemy>();
    const float startY = faller->Transform().Position().y;
    const float flyerStartY = flyer->Transform().Position().y;

    std::vector<EnemyState> patrollerStates; // each state it entered, in order
    std::vector<EnemyState> fallerStates;
    int hits = 0, deaths = 0;
    auto damaged = patroller->Damaged.Subscribe([&](Host::Object*, const Kinetra::DamageInfoEventArgs&) { ++hits; });
    auto died = patroller->Died.Subscribe([&](Host::Object*, const Kinetra::DamageInfoEventArgs&) { ++deaths; });
    float flyerLowest = flyerStartY, flyerHighest = flyerStartY;
    for (int frame = 1; frame <= 900; ++frame) {
        engine.Step(Host::Engine::kHeadlessFrame);
        if (engine.Find("Patroller") && (patrollerStates.empty() || patrollerStates.back() != patroller->State()))
            patrollerStates.push_back(patroller->State());
        if (fallerStates.empty() || fallerStates.back() != faller->State()) fallerStates.push_back(faller->State());
        const float y = flyer->Transform().Position().y;
        flyerLowest = std::min(flyerLowest, y);
        flyerHighest = std::max(flyerHighest, y);
    }
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(engine.Find("Patroller"), nullptr) << "gone: it has no death movement";
    // it stood to attack, was hurt by the first swing, stood to attack again and died of the second
    EXPECT_EQ(patrollerStates, (std::vector<EnemyState>{EnemyState::PATROL, EnemyState::ATTACKING, EnemyState::DAMAGED,
                                                        EnemyState::ATTACKING}));

    EXPECT_EQ(fallerStates, (std::vector<EnemyState>{EnemyState::DEFAULT, EnemyState::FALLING, EnemyState::DEFAULT}));
    EXPECT_NEAR(faller->Transform().Position().y, startY - 4, 1e-3) << "on the floor, four units below the ledge";
    EXPECT_TRUE(faller->Grounded());
    EXPECT_EQ(faller->LastFacedDirection(), -1) << "turned at the right wall";
    EXPECT_NEAR(flyerHighest - flyerLowest, 2, 1e-3) << "up one, down one";
}

} // namespace
