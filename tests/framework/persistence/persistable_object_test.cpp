// Scene objects keep their on/off state across deaths and scene loads.
#include <gtest/gtest.h>

#include "framework/items/item.hpp"
#include "framework/persistence/persistable_object.hpp"
#include "framework/persistence/persistable_object_manager.hpp"
#include "framework/platforms/door.hpp"
#include "framework/platforms/platform.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/physics/collider2d.hpp"
#include "host/records/xml_records.hpp"
#include "support/level_state_fixture.hpp"

namespace PersistTest {

// Records what "SetPersistenceState" told it.
struct Receiver : Host::Component {
    // Empty until the message arrives, so a received false differs from no message at all: nullopt
    // compared with an expected false fails the check.
    std::optional<bool> told;
    void SetPersistenceState(bool on) { told = on; }
};

} // namespace PersistTest

HOST_TEST_REGISTER(PersistTest::Receiver, "PersistTest::Receiver", HOST_MESSAGE(SetPersistenceState));

namespace {

using Kinetra::PersistableObjectData;
using Kinetra::PersistableObjectType;
using TestSupport::Store;

// The manager keeps its whole list of records as one text under this key. The tests seed it, read
// it back and look for it in error logs.
constexpr const char* kKey = "PersistableObjectManagerData";

// Builds the text with the same XML writer, so expectations compare complete strings, including
// the order of the records. The result is dereferenced unchecked, so the records passed in must be
// writable.
std::string Stored(std::vector<PersistableObjectData> records) { return *Host::XmlRecords::Write(records).value; }

enum class Companion { None, Platform, Door, Receiver };

// One row of the table. An empty optional or a null warning means that this aspect is not checked
// for the row, not that it must be absent.
struct StateCase {
    const char* name;
    PersistableObjectType implementation;
    Companion companion;
    bool state;
    // what the object shows afterwards
    bool active;
    // When this is set the test stops after checking the handle, so the fields below it are not
    // read.
    bool destroyed;
    // Fill one of these only together with the matching companion, because the test dereferences
    // that companion's pointer when the value is present.
    std::optional<bool> platformActivated, doorOpen, messageTold;
    const char* warning;
};

// GoogleTest finds this overload by the argument's type and prints the row's name instead of the
// raw bytes of the struct.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class ObjectStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(ObjectStates, RecordedStateIsAppliedOnCreation) {
    const StateCase c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    // The record has to be in the store before the object is made, because the state is applied as
    // part of the object's creation.
    Store(engine).SetString(kKey, Stored({{"g", c.state, ""}}));
    // Opened before the object exists, since the warnings about a missing companion are raised
    // while the recorded state is being applied.
    Host::LogCapture log;
    // The batch holds back the creation hooks until EndBatch. Without it the PersistableObject
    // would run its hook on AddComponent, before its guid and implementation are set.
    engine.BeginBatch();
    auto& obj = scene.Create("Block");
    Kinetra::Platform* platform = nullptr;
    Kinetra::Door* door = nullptr;
    PersistTest::Receiver* receiver = nullptr;
    if (c.companion == Companion::Platform) platform = &obj.AddComponent<Kinetra::Platform>();
    if (c.companion == Companion::Door) door = &obj.AddComponent<Kinetra::Door>();
    if (c.companion == Companion::Receiver) receiver = &obj.AddComponent<PersistTest::Receiver>();
    if (door && !c.state) door->ForceOpen(); // so closing shows
    auto& persistent = obj.AddComponent<Kinetra::PersistableObject>();
    persistent.guid = "g";
    persistent.implementation = c.implementation;
    engine.EndBatch();
    // The handle turns false once the object is destroyed, which lets the check below ask about
    // the object without touching the reference `obj`, which would dangle by then.
    Host::Ref<Host::GameObject> handle(&obj);
    scene.Step();

    ASSERT_EQ(!handle, c.destroyed);
    // Past this point `obj` and the companion pointers are used directly, so a destroyed object
    // has to leave here.
    if (c.destroyed) return;
    EXPECT_EQ(obj.ActiveSelf(), c.active);
    if (c.platformActivated) {
        EXPECT_EQ(platform->Activated(), *c.platformActivated);
    }
    if (c.doorOpen) {
        EXPECT_EQ(door->IsOpen(), *c.doorOpen);
    }
    if (c.messageTold) {
        EXPECT_EQ(receiver->told, c.messageTold);
    }
    if (c.warning) {
        EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, c.warning));
    }
}

constexpr const char* kNoPlatform = "Persistence type set to PLATFORM but no Platform component was found";
constexpr const char* kNoDoor = "Persistence type set to DOOR but no Door component was found";

// Only ACTIVATE_DEACTIVATE turns the recorded state into visibility: "told_false" and
// "platform_without_platform" are recorded off and yet stay active. DESTROY acts on off alone, and
// with on it leaves the object as it was. Where the wanted companion is missing, the object is
// left active and the warning is the only effect.
INSTANTIATE_TEST_SUITE_P(
    Table, ObjectStates,
    ::testing::Values(
        StateCase{"shown_when_on", PersistableObjectType::ACTIVATE_DEACTIVATE, Companion::None, true, true, false, {}, {}, {}, nullptr},
        StateCase{"hidden_when_off", PersistableObjectType::ACTIVATE_DEACTIVATE, Companion::None, false, false, false, {}, {}, {}, nullptr},
        StateCase{"left_alone_when_on", PersistableObjectType::DESTROY, Companion::None, true, true, false, {}, {}, {}, nullptr},
        StateCase{"destroyed_when_off", PersistableObjectType::DESTROY, Companion::None, false, false, true, {}, {}, {}, nullptr},
        StateCase{"told_true", PersistableObjectType::SEND_MESSAGE, Companion::Receiver, true, true, false, {}, {}, true, nullptr},
        StateCase{"told_false", PersistableObjectType::SEND_MESSAGE, Companion::Receiver, false, true, false, {}, {}, false, nullptr},
        StateCase{"platform_activated", PersistableObjectType::PLATFORM, Companion::Platform, true, true, false, true, {}, {}, nullptr},
        StateCase{"platform_without_platform", PersistableObjectType::PLATFORM, Companion::None, false, true, false, {}, {}, {}, kNoPlatform},
        StateCase{"door_opened", PersistableObjectType::DOOR, Companion::Door, true, true, false, {}, true, {}, nullptr},
        StateCase{"door_without_door", PersistableObjectType::DOOR, Companion::None, true, true, false, {}, {}, {}, kNoDoor}),
    [](const auto& info) { return std::string(info.param.name); });

// An object whose PersistableObject has `guid` before its creation hook runs.
Kinetra::PersistableObject& Place(Host::Engine& engine, const char* name, const char* guid) {
    engine.BeginBatch();
    auto& persistent = engine.CreateObject(name).AddComponent<Kinetra::PersistableObject>();
    persistent.guid = guid;
    engine.EndBatch();
    return persistent;
}

// A coin on the floor, remembered by guid "coin".
Host::GameObject& PlaceCoin(Host::Engine& engine) {
    // Item, trigger collider and guid are set inside one batch, so a record stored for "coin" is
    // found when the hooks run at EndBatch. Calling this again adds another coin with the same
    // guid, which reads the same record.
    engine.BeginBatch();
    auto& coin = engine.CreateObject("Coin");
    coin.Transform().Position({6, 1.5f, 0});
    coin.AddComponent<Host::BoxCollider2D>().IsTrigger(true);
    auto& item = coin.AddComponent<Kinetra::Item>();
    item.itemClass = Kinetra::ItemClass::STACKABLE;
    item.type = "coin";
    coin.AddComponent<Kinetra::PersistableObject>().guid = "coin";
    engine.EndBatch();
    return coin;
}

// Collected, then death and respawn: still hidden. After a game over and a reload: back.
TEST(ObjectStates, CollectedItemStaysHiddenUntilGameOver) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    // Two lives let the test see both outcomes of Kill: the first costs a life, the second ends
    // the game.
    auto hero = TestSupport::MakeLevelHero(engine, 2);
    auto& coin = PlaceCoin(engine);
    scene.Step();
    // Collected by a direct call, so the test needs neither movement nor an overlap with the
    // trigger.
    coin.GetComponent<Kinetra::Item>()->DoCollect(hero.body.character);
    EXPECT_FALSE(coin.ActiveSelf());

    hero.health->Kill(); // a life lost: the manager saves
    EXPECT_EQ(Store(engine).GetString(kKey), Stored({{"coin", false, ""}}));
    auto& again = PlaceCoin(engine); // the scene as it is built after the respawn
    // No Step is needed before this check, because the record is applied while PlaceCoin closes
    // its batch.
    EXPECT_FALSE(again.ActiveSelf());

    hero.health->Kill(); // the last life: game over empties the store
    EXPECT_EQ(Store(engine).GetString(kKey), "");
    // Both copies of the record have to be gone by now, the stored text and what the manager held
    // in memory. If either survived, the coin placed next would be hidden again.
    ASSERT_TRUE(engine.LoadSceneNow("Test"));
    auto& reloaded = PlaceCoin(engine);
    EXPECT_TRUE(reloaded.ActiveSelf());
}

TEST(ObjectStates, NeverRecordedObjectIsShownAndRecordedOnlyInMemory) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    auto& obj = Place(engine, "Crate", "crate").GameObject();
    EXPECT_TRUE(obj.ActiveSelf());
    EXPECT_TRUE(Kinetra::PersistableObjectManager::Instance()->GetState("crate", false).state);
    EXPECT_FALSE(Store(engine).HasKey(kKey));
    // Up to here the record lives only in the manager, so the key is absent. An explicit Save
    // writes it, with state true for an object that was merely placed.
    Kinetra::PersistableObjectManager::Instance()->Save();
    EXPECT_EQ(Store(engine).GetString(kKey), Stored({{"crate", true, ""}}));
}

TEST(ObjectStates, TwoObjectsWithOneGuidShareTheRecord) {
    Host::TestScene scene;
    auto& a = Place(scene.GetEngine(), "A", "same");
    auto& b = Place(scene.GetEngine(), "B", "same");
    // Changes the record both objects share through the guid "same". B takes the new state when
    // ProcessState reads that record again, and hides at once without a Step.
    a.SetState(false);
    b.ProcessState();
    EXPECT_FALSE(b.GameObject().ActiveSelf());
}

// Unreadable text is logged with the key, nothing is applied, and the text stays stored;
// a guid stored twice keeps its first record.
TEST(ObjectStates, BadStoredListNeverStopsTheScene) {
    for (const bool repeated : {false, true}) {
        Host::TestScene scene;
        Host::Engine& engine = scene.GetEngine();
        // Two kinds of bad text. The repeated list is well-formed XML with two records for "g",
        // first off and then on, while the other text breaks off inside a tag and cannot be
        // parsed.
        const std::string text = repeated ? Stored({{"g", false, ""}, {"g", true, ""}}) : "<ArrayOfPersistableObjectData><Pers";
        Store(engine).SetString(kKey, text);
        Host::LogCapture log;
        auto& obj = Place(engine, "Block", "g").GameObject();
        EXPECT_TRUE(log.Contains(Host::LogLevel::Error, kKey));
        // With the broken text nothing is applied, so the block stays active. With the repeated
        // guid the first record has state false, so the block is hidden.
        EXPECT_EQ(obj.ActiveSelf(), !repeated); // the first record (off) counts
        EXPECT_EQ(Store(engine).GetString(kKey), text);
    }
}

TEST(ObjectStates, SecondManagerReportsAndTakesOver) {
    Host::TestScene scene;
    // Asking for the instance first makes sure that a manager exists before another is placed. The
    // error is then raised while the second one is added, and Instance() returns the newcomer from
    // there on.
    auto* first = Kinetra::PersistableObjectManager::Instance();
    Host::LogCapture log;
    auto& second = scene.Create("Placed").AddComponent<Kinetra::PersistableObjectManager>();
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "More than one PersistableObjectManager found in the scene."));
    EXPECT_NE(first, &second);
    EXPECT_EQ(Kinetra::PersistableObjectManager::Instance(), &second);
}

TEST(ObjectStates, PlatformDeactivationRecordsOff) {
    Host::TestScene scene;
    auto& persistent = Place(scene.GetEngine(), "Lift", "lift");
    auto& platform = persistent.GameObject().AddComponent<Kinetra::Platform>();
    // Calls the platform's deactivation hook directly, with no character. The platform was added
    // after the PersistableObject had run its creation hook, and the state still reaches the
    // record under "lift".
    platform.OnPlatformDeactivated(nullptr);
    EXPECT_FALSE(Kinetra::PersistableObjectManager::Instance()->GetState("lift", false).state);
}

} // namespace
