// The inventory: stacks up to their maximum, single items and keys, consuming, storing.
#include <gtest/gtest.h>

#include "framework/core/character.hpp"
#include "framework/items/item.hpp"
#include "framework/items/item_manager.hpp"
#include "framework/items/items_to_lives.hpp"
#include "host/core/log.hpp"
#include "host/records/xml_records.hpp"
#include "support/level_state_fixture.hpp"

namespace {

using Kinetra::ItemClass;
using TestSupport::LevelHero;
using TestSupport::Store;

// The tests read and write the store directly under this key, so it must equal the one ItemManager
// saves to.
constexpr const char* kKey = "KX.Persistent.ItemManagerData";

// A hero whose inventory knows "coin" (max 10, starting with 8).
LevelHero HeroWithCoins(Host::Engine& engine, bool saveOnChange = false) {
    // The inventory is configured in the build callback, before any step. The starting 8 coins
    // appear only once the scene has stepped, so callers step before they use the counts.
    return TestSupport::MakeLevelHero(engine, 3, [&](LevelHero& h) {
        h.items = &h.body.object->AddComponent<Kinetra::ItemManager>();
        h.items->collectibleItems = {{"coin", 10, 8}};
        h.items->saveOnChange = saveOnChange;
    });
}

// Records each collect event for as long as it lives. The callback captures this, so the object
// must stay where it was built: a copy or move would leave the callback writing to the old one.
// The list is declared before the subscription, so it is built first and destroyed last.
struct Collected {
    std::vector<std::tuple<ItemClass, std::string, int>> events;
    Host::Connection sub;
    explicit Collected(Kinetra::ItemManager& m)
        : sub(m.ItemCollected.Subscribe([this](Host::Object*, const Kinetra::ItemEventArgs& e) {
              events.emplace_back(e.ItemClass, e.Type, e.Amount());
          })) {}
};

// What does not fit is reported: 8 + 5 of 10 reports 3; a full stack + 2 reports 2.
TEST(Inventory, FullStackReportsThePartThatDidNotFit) {
    Host::TestScene scene;
    auto hero = HeroWithCoins(scene.GetEngine());
    scene.Step();
    EXPECT_EQ(hero.items->ItemCount("coin"), 8);
    EXPECT_EQ(hero.items->CollectItem(ItemClass::STACKABLE, "coin", 5), 3);
    EXPECT_EQ(hero.items->ItemCount("coin"), 10);
    EXPECT_EQ(hero.items->CollectItem(ItemClass::STACKABLE, "coin", 2), 2);
    EXPECT_EQ(hero.items->ItemCount("coin"), 10);
}

// An unheld type with an entry is clamped to its max; a type with no entry has max 1.
TEST(Inventory, UnheldAndUnlistedStacks) {
    Host::TestScene scene;
    auto hero = TestSupport::MakeLevelHero(scene.GetEngine(), 3, [](LevelHero& h) {
        h.items = &h.body.object->AddComponent<Kinetra::ItemManager>();
        h.items->collectibleItems = {{"gem", 2, 0}};
    });
    scene.Step();
    hero.items->ConsumeItem("gem", 1);
    Kinetra::ItemManager& items = *hero.items;
    // Replacing the whole record drops entries as well as counts, so the next collect has to add
    // the gem anew: 3 offered, 2 fit, 1 is returned.
    items.itemData = {}; // nothing held
    EXPECT_EQ(items.CollectItem(ItemClass::STACKABLE, "gem", 3), 1);
    EXPECT_EQ(items.ItemCount("gem"), 2);
    EXPECT_EQ(items.CollectItem(ItemClass::STACKABLE, "pearl", 4), 3);
    EXPECT_EQ(items.ItemCount("pearl"), 1);
    EXPECT_EQ(items.ItemMax("pearl"), 1);
}

// The meaning of CollectItem's result depends on the class. For a key, and for the NONE item
// below, 1 means it was accepted and 0 that it was already held, while for a stackable the result
// is the part left over. The refused second key raises no event, and the record keeps the key as
// SINGLE, so it cannot later be told from an ordinary single item.
TEST(Inventory, AKeyIsHeldOnceAndReadsAsSingle) {
    Host::TestScene scene;
    auto hero = HeroWithCoins(scene.GetEngine());
    scene.Step();
    Collected collected(*hero.items);
    EXPECT_EQ(hero.items->CollectItem(ItemClass::KEY, "gold", 1), 1);
    EXPECT_EQ(hero.items->CollectItem(ItemClass::KEY, "gold", 1), 0);
    EXPECT_EQ(collected.events.size(), 1u);
    EXPECT_EQ(hero.items->itemData.TypeForKey("gold"), ItemClass::SINGLE);
    EXPECT_TRUE(hero.items->HasItem("gold"));
    // a NONE item is announced but never held
    EXPECT_EQ(hero.items->CollectItem(ItemClass::NONE, "sparkle", 1), 1);
    EXPECT_FALSE(hero.items->HasItem("sparkle"));
}

// Works on the bare record, without a scene. Consume returns what was really removed, so 5 asked
// of 3 held gives 3. An emptied stack keeps its entry with count 0, whereas a used single
// disappears. For a type that was never added, Consume returns 0 but Get throws, so callers need
// ContainsKey or a known entry before Get.
TEST(Inventory, ConsumingMoreThanHeldTakesWhatIsThere) {
    Kinetra::ItemData data;
    data.AddStackable("coin", 3);
    data.AddNonStackable("key");
    EXPECT_EQ(data.Consume("coin", 5), 3);
    EXPECT_EQ(data.Get("coin"), 0);
    EXPECT_EQ(data.Consume("key", 7), 1);
    EXPECT_FALSE(data.ContainsKey("key"));
    EXPECT_EQ(data.Consume("ghost", 1), 0);
    EXPECT_THROW(static_cast<void>(data.Get("ghost")), std::out_of_range);
}

TEST(Inventory, ItemsListsSinglesThenStacks) {
    Host::TestScene scene;
    auto hero = HeroWithCoins(scene.GetEngine());
    scene.Step();
    // The map is collected after the coins were already there, yet it comes first in the rows: the
    // order follows the kind of item, not the time of collecting.
    hero.items->CollectItem(ItemClass::SINGLE, "map", 1);
    auto rows = hero.items->GetItems();
    // Stops the test on a wrong size, since the lines below index both rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].type, "map");
    EXPECT_EQ(rows[0].count, 1);
    EXPECT_EQ(rows[1].type, "coin");
    EXPECT_EQ(rows[1].count, 8);
}

// Collecting saves with saveOnChange; consuming and setting counts do not.
TEST(Inventory, SavesOnCollectOnly) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    auto hero = HeroWithCoins(engine, true);
    scene.Step();
    hero.items->CollectItem(ItemClass::STACKABLE, "coin", 1);
    // Serves as the baseline: 8 + 1 = 9 coins are stored at this point.
    const std::string afterCollect = Store(engine).GetString(kKey);
    auto stored = Host::XmlRecords::Read<Kinetra::ItemData>(afterCollect);
    ASSERT_TRUE(stored) << stored.error;
    EXPECT_EQ(stored.value->stackableItemCountsCounts, std::vector<int>{9});
    hero.items->ConsumeItem("coin", 4);
    hero.items->SetItemCount("coin", 1);
    // In memory the count has gone from 9 to 5 and then to 1, so an unchanged text shows that
    // neither call wrote to the store.
    EXPECT_EQ(Store(engine).GetString(kKey), afterCollect);
}

TEST(Inventory, MaximaChangeWithEventsButAreNotStored) {
    Host::TestScene scene;
    auto hero = HeroWithCoins(scene.GetEngine());
    scene.Step();
    std::vector<int> maxima;
    // The event carries the new maximum, not the change: 10 + 5 gives 15, then 4. The unlisted
    // type below just returns its maximum of 1 and raises no event, which is why only two values
    // are recorded.
    auto sub = hero.items->ItemMaxUpdated.Subscribe(
        [&](Host::Object*, const Kinetra::ItemEventArgs& e) { maxima.push_back(e.Amount()); });
    EXPECT_EQ(hero.items->IncreaseItemMax("coin", 5), 15);
    hero.items->SetItemMax("coin", 4);
    EXPECT_EQ(hero.items->IncreaseItemMax("none", 5), 1);
    EXPECT_EQ(maxima, (std::vector<int>{15, 4}));
    EXPECT_EQ(hero.items->ItemCount("coin"), 8); // a lower maximum leaves the count
    // Setting a count clamps it to the current maximum and returns the result, so 9 becomes 4.
    EXPECT_EQ(hero.items->SetItemCount("coin", 9), 4);
}

TEST(Inventory, LoadOnStartTakesTheStoredRecord) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    Kinetra::ItemData data;
    data.AddStackable("coin", 2);
    data.AddNonStackable("key");
    // Written before the hero exists, so the inventory finds the record when it starts.
    Store(engine).SetString(kKey, *Host::XmlRecords::Write(data).value);
    int loadedEvents = 0;
    auto hero = TestSupport::MakeLevelHero(engine, 3, [&](LevelHero& h) {
        h.items = &h.body.object->AddComponent<Kinetra::ItemManager>();
        h.items->collectibleItems = {{"coin", 10, 8}};
        h.items->loadOnStart = true;
        h.items->loadOnAwake = true; // has no effect on an inventory
    });
    // Subscribed after the hero is built, so a load during awake would go uncounted here. The
    // check for 0 coins before the step covers that case.
    auto sub = hero.items->Loaded.Subscribe([&](Host::Object*, const Kinetra::EventArgs&) { ++loadedEvents; });
    EXPECT_EQ(hero.items->ItemCount("coin"), 0); // nothing before start
    scene.Step();
    // The stored 2 replaces the configured starting count of 8; the two are not added.
    EXPECT_EQ(hero.items->ItemCount("coin"), 2);
    EXPECT_TRUE(hero.items->HasItem("key"));
    EXPECT_EQ(loadedEvents, 1);
}

TEST(Inventory, StoredCountsOfAnotherLengthAreRefused) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    Kinetra::ItemData data;
    // Ids and counts are parallel lists, paired by position. Two ids with one count leave "gem"
    // without a value.
    data.stackableItemCountsIds = {"coin", "gem"};
    data.stackableItemCountsCounts = {1};
    const std::string text = *Host::XmlRecords::Write(data).value;
    Store(engine).SetString(kKey, text);
    Host::LogCapture log;
    auto hero = TestSupport::MakeLevelHero(engine, 3, [&](LevelHero& h) {
        h.items = &h.body.object->AddComponent<Kinetra::ItemManager>();
        h.items->collectibleItems = {{"coin", 10, 8}};
        h.items->loadOnStart = true;
    });
    scene.Step();
    // The record is refused as a whole: even "coin", which has a count, is not taken from it. The
    // error names the key, the inventory falls back to its starting 8, and the stored text is left
    // as it was.
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, kKey));
    EXPECT_EQ(hero.items->ItemCount("coin"), 8);
    EXPECT_EQ(Store(engine).GetString(kKey), text);
}

TEST(ItemsToLives, HundredCoinsBecomeALife) {
    Host::TestScene scene;
    auto hero = TestSupport::MakeLevelHero(scene.GetEngine(), 3, [](LevelHero& h) {
        h.health->maxLives = 9;
        h.items = &h.body.object->AddComponent<Kinetra::ItemManager>();
        // The maximum of 200 lets the stack pass 100. 95 + 4 = 99 gives no life yet; 99 + 3 = 102
        // gives one life, takes 100 coins and leaves 2. The limit of 9 lives leaves room above the
        // starting 3.
        h.items->collectibleItems = {{"coin", 200, 95}};
        h.body.object->AddComponent<Kinetra::ItemsToLives>().itemType = "coin";
    });
    scene.Step();
    hero.items->CollectItem(ItemClass::STACKABLE, "coin", 4);
    EXPECT_EQ(hero.health->CurrentLives(), 3);
    hero.items->CollectItem(ItemClass::STACKABLE, "coin", 3);
    EXPECT_EQ(hero.health->CurrentLives(), 4);
    EXPECT_EQ(hero.items->ItemCount("coin"), 2);
}

TEST(ItemsToLives, WarnsWhatIsMissing) {
    Host::TestScene scene;
    // Opened before the hero is built, so warnings from building and from the first step are both
    // caught.
    Host::LogCapture log;
    TestSupport::MakeLevelHero(scene.GetEngine(), 3, [](LevelHero& h) {
        h.body.object->AddComponent<Kinetra::ItemsToLives>();
        // Two components are needed to get both warnings: the one on the hero has no item type,
        // while this one on a child has a type but finds no ItemManager on its character.
        auto& child = h.body.object->GetEngine().CreateObject("Pouch", &h.body.object->Transform());
        child.AddComponent<Kinetra::ItemsToLives>().itemType = "coin";
    });
    scene.Step();
    EXPECT_TRUE(log.Contains("No item type specified, ItemToLives wont work."));
    EXPECT_TRUE(log.Contains("Character does not have an ItemManager, ItemToLives will not work"));
}

} // namespace
