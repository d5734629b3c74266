// The platforms demo played from its committed input script, as `torvik --scene PlatformsDemo
// --input assets/input/platforms_ride.txt` does: the shuttle carries the character over the
// first pit, the springboard's high launch puts it on the conveyor ledge, it drops over the fire,
// breaks the rock block with its head and rides the rail cart to the far ledge.
#include <gtest/gtest.h>

#include "framework/core/character.hpp"
#include "framework/world/head_contact_platforms.hpp"
#include "framework/world/rail_platform.hpp"
#include "framework/world/shuttle_platforms.hpp"
#include "framework/world/springboard_platform.hpp"
#include "host/core/test_scene.hpp"
#include "host/input/input.hpp"

namespace {

// The whole route is one continuous run, so each ride is noted in a flag or number while it
// happens. By frame 480 the character has left every platform and only the end state can still be
// read.
TEST(PlatformsDemo, TheScriptedRouteRidesEveryPlatformToTheFarLedge) {
    Host::EngineConfig config = Host::TestScene::InMemory();
    config.assetRoot = TORVIK_ASSETS_DIR;
    Host::Engine engine(config);
    std::string error;
    ASSERT_TRUE(engine.Service<Host::Input>().LoadScript(engine.AssetPath("input/platforms_ride.txt"), error))
        << error;
    ASSERT_TRUE(engine.LoadSceneNow("PlatformsDemo"));
    auto* character = engine.FindObjectOfType<Kinetra::Character>();
    auto* shuttle = engine.FindObjectOfType<Kinetra::BackAndForthPlatform>();
    auto* board = engine.FindObjectOfType<Kinetra::SpringboardPlatform>();
    auto* block = engine.FindObjectOfType<Kinetra::DestroyOnHeadbutt>();
    auto* rail = engine.FindObjectOfType<Kinetra::RailPlatform>();
    ASSERT_TRUE(character && shuttle && board && block && rail);
    // The object is fetched through the component before the run, because breaking the block is
    // expected to deactivate the object and the check afterwards reads its ActiveSelf.
    Host::GameObject& blockObject = block->GameObject();
    int launches = 0;
    auto f = board->Fired.Subscribe([&](Host::Object*, const Kinetra::CharacterEventArgs&) { ++launches; });
    float shuttleStart = shuttle->Transform().Position().x, carriedBy = 0;
    // Starts far below the level, so the first airborne frame after the launch replaces it.
    float highest = -100;
    bool onConveyor = false, onCart = false, lockedOn = false;
    for (int frame = 1; frame <= 480; ++frame) {
        engine.Step(Host::Engine::kHeadlessFrame);
        const Host::Vector3 p = character->Transform().Position();
        // An empty name stands for no parent, which lets the comparisons below run without a null
        // check.
        const std::string parent =
            character->ParentPlatform() ? character->ParentPlatform()->GameObject().Name() : "";
        // Overwritten on each frame aboard, so it ends as the shuttle's displacement on the last
        // frame it carried the character.
        if (parent == "Shuttle") carriedBy = shuttle->Transform().Position().x - shuttleStart;
        // The peak counts from the launch up to the first conveyor contact. This line runs before
        // onConveyor is set, so the landing frame is still included, while later heights are not.
        if (launches && !onConveyor) highest = std::max(highest, p.y);
        if (parent == "Conveyor") onConveyor = true;
        if (parent == "RailCart") onCart = true;
        if (rail->character.Get() == character) lockedOn = true;
    }
    EXPECT_NEAR(carriedBy, 2, 0.05f) << "the shuttle carried the character its whole trip";
    EXPECT_EQ(launches, 1);
    // 0.8 is the distance from the character's centre to its feet, so the centre has to rise above
    // -1.7.
    EXPECT_GT(highest - 0.8f, -2.5f) << "the high launch lifts the feet over the conveyor ledge";
    EXPECT_TRUE(onConveyor);
    EXPECT_FALSE(blockObject.ActiveSelf()) << "the head-butt broke the block";
    EXPECT_TRUE(onCart);
    EXPECT_TRUE(lockedOn);
    EXPECT_EQ(rail->hasReachedEnd, 1);
    EXPECT_FALSE(rail->Activated());
    const Host::Vector3 end = character->Transform().Position();
    EXPECT_GT(end.x, 13) << "on the far ledge";
    EXPECT_LT(end.x, 14.5f);
    // Feet at -6 put the centre at -5.2.
    EXPECT_NEAR(end.y - 0.8f, -6, 0.01f);
    EXPECT_TRUE(character->RawGrounded());
    EXPECT_EQ(character->ParentPlatform(), nullptr);
}

} // namespace
