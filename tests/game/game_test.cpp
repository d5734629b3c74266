// What the game checks of the program's flags before a run.
#include <gtest/gtest.h>

#include <string>

#include "game/game.hpp"
#include "host/core/test_scene.hpp"
#include "support/temp_assets.hpp"

namespace {

// Runs the game's option check on a real engine and compares the text it returns. An empty string
// lets the run go ahead; otherwise the text names the flag, the level, the template and the path
// tried. Each check builds a new scene from its config, so one level's answer cannot affect
// another's.
std::string Check(const Host::EngineConfig& config, std::optional<int> level) {
    Host::TestScene scene(config);
    Host::AppOptions options;
    options.level = level;
    return Game::CheckOptions(scene.GetEngine(), options);
}

Host::EngineConfig GameAssets() {
    Host::EngineConfig c = Host::TestScene::InMemory();
    c.assetRoot = TORVIK_ASSETS_DIR;
    return c;
}

TEST(CheckOptions, ALevelIsPlayedOnlyWhenItsTemplateCanBeRead) {
    for (int level : {1, 2, 3, 4}) EXPECT_EQ(Check(GameAssets(), level), "") << level;
    EXPECT_EQ(Check(GameAssets(), std::nullopt), "");

    GameTest::TempAssets assets;
    // Level 1's template parses, level 2's exists but is not JSON, and level 4's is not written at
    // all, so the two refusals must be worded differently.
    assets.Write("resources/Stage1_1.template.json", R"({"objects": [{"id": 1, "name": "Stage1_1"}]})");
    assets.Write("resources/Stage1_2.template.json", "{ not json");
    EXPECT_EQ(Check(assets.Config(), 1), "");
    EXPECT_EQ(Check(assets.Config(), 2), "--level 2: level 2 cannot be played: its level template 'Stage1_2' could not be read (" +
                                             assets.Root() + "/resources/Stage1_2.template.json)");
    EXPECT_EQ(Check(assets.Config(), 4), "--level 4: level 4 cannot be played: its level template 'Stage1' does not exist yet (" +
                                             assets.Root() + "/resources/Stage1.template.json)");
}

} // namespace
