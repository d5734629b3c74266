// Items in the level: collected by touch, hidden or announced, their variants and the spawner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/core/character.hpp"
#include "framework/items/item.hpp"
#include "framework/items/random_item_spawner.hpp"
#include "framework/level/time_manager_with_timer.hpp"
#include "host/core/log.hpp"
#include "host/physics/collider2d.hpp"
#include "host/physics/rigidbody2d.hpp"
#include "support/level_state_fixture.hpp"

namespace {

using Kinetra::ItemClass;
using TestSupport::LevelHero;

// A hero with a trigger-touching body box and an inventory knowing coins (max 5).
LevelHero Collector(Host::Engine& engine) {
    // Coins start at 0, so the counts in the tests below equal what was collected.
    return TestSupport::MakeLevelHero(engine, 3, [](LevelHero& h) {
        h.items = &h.body.object->AddComponent<Kinetra::ItemManager>();
        h.items->collectibleItems = {{"coin", 5, 0}};
        h.body.object->AddComponent<Host::BoxCollider2D>().Size({0.8f, 1.6f});
    });
}

// Builds a trigger item of class T, using the type as the object's name too. The collider is added
// before the item, and class and type are set inside the batch. Fields that a test sets on the
// returned item, such as amount, are written after the batch ends, so they must be set before the
// next Step if start-up depends on them.
template <class T = Kinetra::Item>
T& PlaceItem(Host::Engine& engine, float x, ItemClass cls, const char* type) {
    engine.BeginBatch();
    auto& o = engine.CreateObject(type);
    o.Transform().Position({x, 1.8f, 0});
    auto& box = o.AddComponent<Host::BoxCollider2D>();
    box.IsTrigger(true);
    box.Size({0.5f, 0.5f});
    auto& item = o.AddComponent<T>();
    item.itemClass = cls;
    item.type = type;
    engine.EndBatch();
    return item;
}

// The only test here where physics does the collecting: the hero walks right for one second into
// the trigger at x = 4. The others call DoCollect themselves, so their results do not depend on
// movement.
TEST(Item, WalkingIntoACoinCollectsAndHidesIt) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    auto hero = Collector(engine);
    auto& coin = PlaceItem(engine, 4, ItemClass::STACKABLE, "coin");
    hero.body.input->horizontal = 1;
    scene.RunFor(1);
    EXPECT_FALSE(coin.GameObject().ActiveSelf());
    EXPECT_EQ(hero.items->ItemCount("coin"), 1);
}

// With a subscriber on CollectItem the item no longer hides itself, so the listener decides when
// it vanishes. It still enters the inventory.
TEST(Item, AListenerLeavesTheItemVisible) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    auto hero = Collector(engine);
    auto& key = PlaceItem(engine, 9, ItemClass::KEY, "door key");
    scene.Step();
    std::vector<std::string> told;
    auto sub = key.CollectItem.Subscribe([&](Host::Object*, const Kinetra::ItemEventArgs& e) { told.push_back(e.Type); });
    key.DoCollect(hero.body.character);
    EXPECT_TRUE(key.GameObject().ActiveSelf());
    EXPECT_EQ(told, std::vector<std::string>{"door key"});
    EXPECT_TRUE(hero.items->HasItem("door key"));
}

TEST(Item, ResetMakesItCollectableAgainEvenWithoutACollider) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    auto& coin = PlaceItem(engine, 4, ItemClass::STACKABLE, "coin");
    scene.Step();
    // Puts the item by hand into a used state, flag set and collider off, so that Reset has both
    // to undo.
    coin.hasHitCharacter = true;
    coin.myCollider->Enabled(false);
    coin.Reset();
    EXPECT_FALSE(coin.hasHitCharacter);
    EXPECT_TRUE(coin.myCollider->Enabled());

    Host::LogCapture log;
    engine.BeginBatch();
    auto& loose = scene.Create("Loose").AddComponent<Kinetra::TimeBoost>(); // a time boost looks up no collider
    engine.EndBatch();
    scene.Step();
    loose.hasHitCharacter = true;
    // There is no collider to switch on here, so Reset has to pass over it and still clear the
    // flag.
    loose.Reset();
    EXPECT_FALSE(loose.hasHitCharacter);
}

TEST(Item, StackableItemAddsItsAmountAndFixesItsClass) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    auto hero = Collector(engine);
    Host::LogCapture log;
    // Placed with the wrong class on purpose. The step warns and changes it to STACKABLE, so the
    // later collect adds all 3 to the coin stack, within its maximum of 5.
    auto& bag = PlaceItem<Kinetra::StackableItem>(engine, 9, ItemClass::SINGLE, "coin");
    bag.amount = 3;
    scene.Step();
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "StackableItems should have the item class STACKABLE, updating"));
    bag.DoCollect(hero.body.character);
    EXPECT_EQ(hero.items->ItemCount("coin"), 3);
    EXPECT_FALSE(bag.GameObject().ActiveSelf());
}

TEST(Item, HealthItemHealsWithoutEnteringTheInventory) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    auto hero = Collector(engine);
    auto& heart = PlaceItem<Kinetra::ItemHealth>(engine, 9, ItemClass::NONE, "heart");
    heart.amount = 1;
    scene.Step();
    // The step turns NONE into SINGLE, and a single would normally be held. Collecting
    // nevertheless only heals, so the inventory check at the end would fail if the item took the
    // usual path.
    EXPECT_EQ(heart.itemClass, ItemClass::SINGLE);
    std::vector<int> healed;
    auto sub = hero.health->Healed.Subscribe([&](Host::Object*, const Kinetra::HealedEventArgs& e) { healed.push_back(e.Amount); });
    heart.DoCollect(hero.body.character);
    EXPECT_EQ(healed, std::vector<int>{1});
    EXPECT_FALSE(hero.items->HasItem("heart"));
}

TEST(Item, TimeBoostAddsUpToTheMaximum) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    auto hero = Collector(engine);
    engine.BeginBatch();
    auto& clock = scene.Create("Clock").AddComponent<Kinetra::TimeManagerWithTimer>();
    clock.timeLimit = 60;
    engine.EndBatch();
    auto& boost = PlaceItem<Kinetra::TimeBoost>(engine, 9, ItemClass::SINGLE, "hourglass");
    boost.amount = 10;
    scene.Step();
    // Set after the step, so no tick changes it before the check. 55 + 10 = 65 is cut to the time
    // limit of 60.
    clock.timer = 55;
    boost.DoCollect(hero.body.character);
    EXPECT_FLOAT_EQ(clock.CurrentTime(), 60);
    EXPECT_TRUE(hero.items->HasItem("hourglass"));
}

// Without a level timer a time boost says so, adds nothing, and is still collected.
TEST(Item, TimeBoostWithoutALevelTimerStillCollects) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    auto hero = Collector(engine);
    Host::LogCapture log;
    auto& boost = PlaceItem<Kinetra::TimeBoost>(engine, 9, ItemClass::SINGLE, "hourglass");
    scene.Step();
    // The missing timer is reported twice: as an error during the step, before anything is
    // collected, and as a warning when the item is picked up.
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "TimeBoost will not work as the TimeManager is not a TimeManagerWithTimer"));
    boost.DoCollect(hero.body.character);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "TimeBoost collected without a TimeManagerWithTimer: no time was added."));
    EXPECT_TRUE(hero.items->HasItem("hourglass"));
    EXPECT_FALSE(boost.GameObject().ActiveSelf());
}

// Writes three small object templates to disk and points the engine's asset root at them, so the
// spawner loads real files. Each test gets the folder from SetUp, and TearDown deletes it with
// everything inside.
class Spawner : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root_ = std::filesystem::temp_directory_path() / ("spawner_" + std::to_string(::getpid()));
        for (const char* name : {"Gem", "Star", "Bolt"}) {
            std::filesystem::create_directories(root_ / "resources");
            // The stream is a temporary, so the file is flushed and closed at the end of the
            // statement, before a scene can read it. Each template carries a Rigidbody2D, which is
            // how the tests find and count the spawned objects.
            std::ofstream(root_ / "resources" / (std::string(name) + ".template.json"))
                << R"({"objects": [{"id": 1, "name": ")" << name
                << R"(", "components": [{"id": 2, "type": "Host::Rigidbody2D", "fields": {"gravityScale": 0}}]}]})";
        }
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    Host::EngineConfig Config(uint64_t seed) const {
        Host::EngineConfig c = Host::TestScene::InMemory();
        c.assetRoot = root_.string();
        c.seed = seed;
        return c;
    }
    // Names and velocities of what three hits of a spawner of five make.
    std::vector<std::string> Run(uint64_t seed) const {
        // A new scene for each run starts the random sequence from the seed again, so runs can be
        // compared.
        Host::TestScene scene(Config(seed));
        auto& spawner = scene.Create("Block").AddComponent<Kinetra::RandomItemSpawner>();
        spawner.itemTemplates = {{"Gem"}, {"Star"}, {"Bolt"}};
        spawner.spawnVelocities = {{1, 2, 0}, {3, 4, 0}, {5, 6, 0}};
        spawner.numberToSpawn = 5;
        spawner.spawnsPerHit = 2;
        spawner.spawnPositionOffset = {0, 1, 0};
        std::vector<std::string> made;
        std::vector<bool> more;
        // Spawn returns whether items remain. Five items at two per hit come out as 2, 2 and 1, so
        // the third hit returns false.
        for (int hit = 0; hit < 3; ++hit) more.push_back(spawner.Spawn());
        // The block has no body of its own, so this finds only spawned items. No step has run, so
        // velocity and height are still those given at the spawn. A row reads name, x velocity,
        // height: a Gem with velocity {3, 4, 0} gives "Gem 3 1".
        for (Host::Rigidbody2D* body : scene.GetEngine().FindObjectsOfType<Host::Rigidbody2D>())
            made.push_back(body->GameObject().Name() + " " + std::to_string(static_cast<int>(body->Velocity().x)) + " " +
                           std::to_string(static_cast<int>(body->GameObject().Transform().Position().y)));
        // EXPECT is needed here, as ASSERT works only in functions that return void.
        EXPECT_EQ(more, (std::vector<bool>{true, true, false}));
        EXPECT_EQ(spawner.numberToSpawn, 0);
        return made;
    }
    std::filesystem::path root_;
};

// Two per hit until five are out; the same seed makes the same items, the velocities of one
// hit follow each other in the list.
TEST_F(Spawner, SeededSpawnsRepeatAndStopAtTheCount) {
    const auto first = Run(7);
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(Run(7), first);
    for (const std::string& row : first) EXPECT_TRUE(row.ends_with(" 1")) << row; // spawner at 0 plus 1 up
}

// Each template is used once and then leaves the list, so a hit of three with two templates makes
// two items. Spawn returns false although 5 - 2 = 3 are still to come: an empty list ends the
// spawning as surely as a count of zero, and a further hit also just returns false.
TEST_F(Spawner, RemovingFromTheListEndsWhenTheTemplatesRunOut) {
    Host::TestScene scene(Config(3));
    auto& spawner = scene.Create("Block").AddComponent<Kinetra::RandomItemSpawner>();
    spawner.itemTemplates = {{"Gem"}, {"Star"}};
    spawner.removeFromListOnSpawn = true;
    spawner.numberToSpawn = 5;
    spawner.spawnsPerHit = 3;
    EXPECT_FALSE(spawner.Spawn());
    EXPECT_EQ(scene.GetEngine().FindObjectsOfType<Host::Rigidbody2D>().size(), 2u);
    EXPECT_EQ(spawner.numberToSpawn, 3);
    EXPECT_FALSE(spawner.Spawn());
}

} // namespace
