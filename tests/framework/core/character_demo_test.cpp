// The keyboard demo level: the committed input script walks the character right and has it
// in the air on frame 300, as `torvik --scene CharacterDemo --input ...` shows.
#include <gtest/gtest.h>

#include "framework/core/character.hpp"
#include "host/input/input.hpp"
#include "host/core/test_scene.hpp"

namespace {

TEST(CharacterDemo, TheScriptedRunEndsMidJumpOverTheGround) {
    Host::EngineConfig config = Host::TestScene::InMemory();
    config.assetRoot = TORVIK_ASSETS_DIR;
    Host::Engine engine(config);
    std::string error;
    ASSERT_TRUE(engine.Service<Host::Input>().LoadScript(engine.AssetPath("input/walk_and_jump.txt"), error)) << error;
    ASSERT_TRUE(engine.LoadSceneNow("CharacterDemo"));
    auto* character = engine.FindObjectOfType<Kinetra::Character>();
    ASSERT_NE(character, nullptr);
    const Host::Vector3 start = character->Transform().Position();
    bool landedOnPlatform = false;
    for (int frame = 1; frame <= 300; ++frame) {
        engine.Step(Host::Engine::kHeadlessFrame);
        if (frame > 60 && frame < 150 && character->RawGrounded() && character->Transform().Position().y > -1.0f)
            landedOnPlatform = true;
    }
    EXPECT_TRUE(landedOnPlatform); // the low platform's top is at y = -1, the ground's at -3
    EXPECT_GT(character->Transform().Position().x, start.x + 1);
    EXPECT_FALSE(character->RawGrounded());
    EXPECT_GT(character->Velocity().y, 0);
}

} // namespace
