// The physics ground demo played from its committed input script, as `torvik --scene
// PhysicsDemo --input assets/input/physics_ramp_and_drop.txt` does: the body turns to the ramp
// on the way up, and the drop off the ledge lands hard enough to roll.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/character.hpp"
#include "host/core/test_scene.hpp"
#include "host/input/input.hpp"

namespace {

TEST(PhysicsDemo, TheScriptedWalkTurnsToTheRampAndRollsAfterTheDrop) {
    Host::EngineConfig config = Host::TestScene::InMemory();
    config.assetRoot = TORVIK_ASSETS_DIR;
    Host::Engine engine(config);
    std::string error;
    ASSERT_TRUE(engine.Service<Host::Input>().LoadScript(engine.AssetPath("input/physics_ramp_and_drop.txt"), error)) << error;
    ASSERT_TRUE(engine.LoadSceneNow("PhysicsDemo"));
    auto* character = engine.FindObjectOfType<Kinetra::Character>();
    ASSERT_NE(character, nullptr);
    bool turnedToRamp = false, onTheBlock = false;
    int rollFrame = 0, blockFrame = 0;
    for (int frame = 1; frame <= 330; ++frame) {
        engine.Step(Host::Engine::kHeadlessFrame);
        const Host::Vector3 p = character->Transform().Position();
        if (std::fabs(std::fabs(character->SlopeActualRotation()) - 30) < 1 && character->RawGrounded()) turnedToRamp = true;
        if (character->RawGrounded() && p.x > -0.5f && p.x < 1.5f && p.y > 0.5f) {
            onTheBlock = true;
            blockFrame = frame;
        }
        if (!rollFrame && character->AnimationState() == Kinetra::AnimationState::ROLL) rollFrame = frame;
    }
    EXPECT_TRUE(turnedToRamp);
    EXPECT_TRUE(onTheBlock); // the block's top is at y 0, the floor's at -3
    EXPECT_GT(rollFrame, blockFrame) << "the roll comes after the drop off the ledge";
    EXPECT_TRUE(character->RawGrounded());
    EXPECT_LT(character->Transform().Position().y, -1.5f);
    EXPECT_GT(character->Transform().Position().x, 2.5f); // past the ledge, at rest on the floor
    EXPECT_EQ(character->Velocity().x, 0);
    EXPECT_NEAR(character->Transform().Rotation(), 0, 1e-3f);
}

} // namespace
