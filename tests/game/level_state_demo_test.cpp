// The level state demo played twice on one data folder: what the first run collects is stored
// as it happens, and the second run starts with it hidden and counted.
#include <filesystem>
#include <string>

#include "framework/items/item_manager.hpp"
#include "framework/persistence/persistable_object_manager.hpp"
#include "host/core/test_scene.hpp"
#include "host/records/xml_records.hpp"
#include "support/end_to_end.hpp"

namespace {

using LevelStateDemo = EndToEnd::Test;

const char* const kObjects[] = {"Coin 1", "Coin 2", "Coin 3", "Coin 4", "Coin 5", "Coin 6", "Key 1"};

std::string Play(const std::filesystem::path& dir, int frames, bool walk) {
    std::string args = "--scene LevelStateDemo --frames " + std::to_string(frames) + " --data-dir " + dir.string();
    if (walk) args += " --input " + (std::filesystem::path(TORVIK_ASSETS_DIR) / "input" / "level_state_collect.txt").string();
    EndToEnd::Outcome run = EndToEnd::Run(args);
    EXPECT_EQ(run.code, 0) << run.log;
    EXPECT_FALSE(run.Logged("[error]")) << run.log;
    return run.log;
}

TEST_F(LevelStateDemo, CollectedCoinsAndKeyStayCollectedInTheNextRun) {
    Play(dir, 260, true);
    std::string items, objects;
    {
        Host::PlayerSettings settings((dir / "settings.db").string());
        items = settings.GetString("KX.Persistent.ItemManagerData");
        objects = settings.GetString("PersistableObjectManagerData");
    }
    // six coins touched, five held (the stack's maximum), and the key
    auto inventory = Host::XmlRecords::Read<Kinetra::ItemData>(items);
    ASSERT_TRUE(inventory) << inventory.error << "\n" << items;
    EXPECT_EQ(inventory.value->stackableItemCountsIds, std::vector<std::string>{"coin"});
    EXPECT_EQ(inventory.value->stackableItemCountsCounts, std::vector<int>{5});
    EXPECT_EQ(inventory.value->items, std::vector<std::string>{"key"});
    auto states = Host::XmlRecords::Read<std::vector<Kinetra::PersistableObjectData>>(objects);
    ASSERT_TRUE(states) << states.error << "\n" << objects;
    ASSERT_EQ(states.value->size(), 7u);
    for (const auto& s : *states.value) EXPECT_FALSE(s.state) << s.guid;
    EXPECT_EQ(states.value->front().guid, "LevelStateDemo.coin.1");
    EXPECT_EQ(states.value->back().guid, "LevelStateDemo.key.1");

    // The second run standing still changes nothing that is stored.
    Play(dir, 5, false);
    {
        Host::PlayerSettings settings((dir / "settings.db").string());
        EXPECT_EQ(settings.GetString("KX.Persistent.ItemManagerData"), items);
        EXPECT_EQ(settings.GetString("PersistableObjectManagerData"), objects);
    }

    // What that run starts with, seen from inside.
    Host::EngineConfig config = Host::TestScene::InMemory();
    config.assetRoot = TORVIK_ASSETS_DIR;
    config.dataDir = dir.string();
    Host::Engine engine(config);
    ASSERT_TRUE(engine.LoadSceneNow("LevelStateDemo"));
    engine.Step(Host::Engine::kHeadlessFrame);
    for (const char* name : kObjects) {
        Host::GameObject* o = engine.Find(name, true);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_FALSE(o->ActiveSelf()) << name;
    }
    auto* inventoryNow = engine.FindObjectOfType<Kinetra::ItemManager>();
    ASSERT_NE(inventoryNow, nullptr);
    EXPECT_EQ(inventoryNow->ItemCount("coin"), 5);
    EXPECT_TRUE(inventoryNow->HasItem("key"));
}

} // namespace
