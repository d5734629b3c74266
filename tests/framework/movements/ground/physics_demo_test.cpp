// The physics ground demo played from its committed input script, as `torvik --scene
// PhysicsDemo --input assets/input/physics_ramp_and_drop.txt` does: the keys walk the body up
// the ramp, turned to it, and off the ledge into a roll; then the on-screen jump button hops,
// and a press a moment before the hop's landing is held over by the jump buffer and taken on
// landing.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/character.hpp"
#include "framework/input/basic_touch_input.hpp"
#include "host/core/test_scene.hpp"
#include "host/input/input.hpp"

namespace {

TEST(PhysicsDemo, TheScriptedRunTurnsToTheRampRollsAfterTheDropAndTakesABufferedTouchJump) {
    Host::EngineConfig config = Host::TestScene::InMemory();
    config.assetRoot = TORVIK_ASSETS_DIR;
    Host::Engine engine(config);
    std::string error;
    ASSERT_TRUE(engine.Service<Host::Input>().LoadScript(engine.AssetPath("input/physics_ramp_and_drop.txt"), error)) << error;
    ASSERT_TRUE(engine.LoadSceneNow("PhysicsDemo"));
    auto* character = engine.FindObjectOfType<Kinetra::Character>();
    auto* touch = engine.FindObjectOfType<Kinetra::BasicTouchInput>();
    ASSERT_NE(character, nullptr);
    ASSERT_NE(touch, nullptr);
    bool turnedToRamp = false, onTheBlock = false, wasGrounded = true;
    int rollFrame = 0, blockFrame = 0, dropLanding = 0;
    int airPress = 0, landingAfterPress = 0, takeOffAfterLanding = 0;
    for (int frame = 1; frame <= 400; ++frame) {
        engine.Step(Host::Engine::kHeadlessFrame);
        const Host::Vector3 p = character->Transform().Position();
        const bool grounded = character->RawGrounded();
        if (std::fabs(std::fabs(character->SlopeActualRotation()) - 30) < 1 && grounded) turnedToRamp = true;
        if (grounded && p.x > -0.5f && p.x < 1.5f && p.y > 0.5f) {
            onTheBlock = true;
            blockFrame = frame;
        }
        if (grounded && !wasGrounded && onTheBlock && !dropLanding) dropLanding = frame;
        if (!rollFrame && character->AnimationState() == Kinetra::AnimationState::ROLL) rollFrame = frame;
        // the last touch of the jump button made in the air, and what follows it
        if (touch->JumpButton() == Kinetra::ButtonState::DOWN && !grounded && character->Velocity().y < 0) {
            airPress = frame;
            landingAfterPress = takeOffAfterLanding = 0;
        }
        if (airPress && !landingAfterPress && grounded && !wasGrounded) landingAfterPress = frame;
        if (landingAfterPress && !takeOffAfterLanding && !grounded && character->Velocity().y > 0) takeOffAfterLanding = frame;
        wasGrounded = grounded;
    }
    EXPECT_TRUE(turnedToRamp);
    EXPECT_TRUE(onTheBlock); // the block's top is at y 0, the floor's at -3
    EXPECT_GT(dropLanding, blockFrame);
    EXPECT_EQ(rollFrame, dropLanding + 1) << "the hard landing after the drop rolls";

    ASSERT_GT(airPress, dropLanding) << "the script presses jump on the screen while falling";
    ASSERT_GT(landingAfterPress, 0);
    EXPECT_NEAR(landingAfterPress - airPress, 6, 1) << "pressed 0.1 s before landing";
    ASSERT_GT(takeOffAfterLanding, 0) << "the buffered press is taken on landing";
    EXPECT_LE(takeOffAfterLanding - landingAfterPress, 2);

    // the hops end where they started, at rest on the floor past the ledge
    EXPECT_TRUE(character->RawGrounded());
    EXPECT_LT(character->Transform().Position().y, -1.5f);
    EXPECT_GT(character->Transform().Position().x, 2.5f);
    EXPECT_EQ(character->Velocity().x, 0);
    EXPECT_NEAR(character->Transform().Rotation(), 0, 1e-3f);
}

} // namespace
