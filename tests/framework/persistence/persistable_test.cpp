// A persistable's record across the moments its flags name, and what a load makes of the
// stored text.
#include <gtest/gtest.h>

#include "framework/core/character.hpp"
#include "framework/level/level_manager.hpp"
#include "framework/persistence/persistable.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/records/xml_records.hpp"
#include "support/level_state_fixture.hpp"

namespace saves {

// The type's name is the root element of the written XML, which is why the "wrong_root" text
// below, with root Other, is refused.
struct CounterRecord {
    int value = 0;
};
HOST_RECORD(CounterRecord, value);

// A record of one number, starting at 0.
struct Counter : Kinetra::Persistable {
    int value = 0;
    int loadedEvents = 0;
    // Whose death, game over and scene exit the counter follows. It has to be set before the
    // component's hooks run, since a counter without a character subscribes to nothing and only
    // logs warnings.
    Host::Ref<Kinetra::Character> owner;

    Kinetra::Character* Character() const override { return owner.Get(); }
    Host::RecordResult<std::string> SaveData() override { return Host::XmlRecords::Write(CounterRecord{value}); }
    // The store key is built from this, giving "KX.Persistent.Counter". Two counters therefore
    // share one stored record.
    std::string Identifier() const override { return "Counter"; }
    std::string SavedObjectType() const override { return "CounterRecord"; }
    // Returns an empty string on success and the error text otherwise. The value is assigned only
    // after the read has succeeded, so a bad text leaves the old number in place.
    std::string ApplySaveData(std::string_view text) override {
        auto r = Host::XmlRecords::Read<CounterRecord>(text);
        if (!r) return r.error;
        value = r.value->value;
        return {};
    }
    // Zero is also what a load leaves behind when the key is absent or its text is empty.
    void ResetSaveData() override { value = 0; }
};

} // namespace saves

HOST_TEST_REGISTER(saves::Counter, "saves::Counter");

namespace {

using TestSupport::LevelHero;
using TestSupport::Store;

constexpr const char* kKey = "KX.Persistent.Counter";

// The expected text comes from the same writer that SaveData uses, so the comparison does not
// depend on how the XML is laid out.
std::string CounterText(int v) { return *Host::XmlRecords::Write(saves::CounterRecord{v}).value; }

// The order of the enumerators here and in Flags must match the name arrays in PrintTo, which are
// indexed by their numeric values.
enum class Moment { Death, GameOver, SceneExit };
enum class Flags { Save, Reset, Both };

struct MomentCase {
    Moment moment;
    Flags flags;
    bool storeKept;      // the key is still there afterwards
    int storedValue;     // what it holds when kept
    // The counter's value after the moment has passed: 5 if it was left alone, 0 if it was reset.
    int memoryValue;
};

void PrintTo(const MomentCase& c, std::ostream* os) {
    const char* m[] = {"death", "game over", "scene exit"};
    const char* f[] = {"save", "reset", "both"};
    *os << m[static_cast<int>(c.moment)] << " with " << f[static_cast<int>(c.flags)];
}

class PersistableMoments : public ::testing::TestWithParam<MomentCase> {};

// The store holds 3 and memory 5 when the moment comes.
TEST_P(PersistableMoments, SaveResetOrBothDecideStoreAndMemory) {
    const MomentCase c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    // Three different numbers keep the outcomes apart. A stored 5 means the moment saved, a stored
    // 3 would mean that nothing touched the store, and a reset shows as a missing key with 0 in
    // memory.
    Store(engine).SetString(kKey, CounterText(3));
    saves::Counter* counter = nullptr;
    // With one life a single Kill is the game over, while with three it is an ordinary death.
    // Owner and flags are set in the callback, ahead of the first Step.
    LevelHero hero = TestSupport::MakeLevelHero(engine, c.moment == Moment::GameOver ? 1 : 3, [&](LevelHero& h) {
        counter = &h.body.object->AddComponent<saves::Counter>();
        counter->owner = h.body.character;
        // Each flag excludes only the opposite case, so Flags::Both makes both of them true.
        const bool save = c.flags != Flags::Reset, reset = c.flags != Flags::Save;
        switch (c.moment) {
        case Moment::Death:
            counter->saveOnDeath = save;
            counter->resetOnDeath = reset;
            break;
        case Moment::GameOver:
            counter->saveOnGameOver = save;
            counter->resetOnGameOver = reset;
            break;
        case Moment::SceneExit:
            counter->saveOnSceneExit = save;
            counter->resetOnSceneExit = reset;
            break;
        }
    });
    scene.Step();
    // Set after the setup, so a 5 in the store can only have been written by the moment itself.
    counter->value = 5;
    // Announces the exit without loading a scene, which keeps the counter alive for the checks
    // below.
    if (c.moment == Moment::SceneExit) hero.body.character->AboutToExitScene("Next");
    else hero.health->Kill();

    // A reset removes the key altogether instead of storing a record of 0.
    EXPECT_EQ(Store(engine).HasKey(kKey), c.storeKept);
    if (c.storeKept) {
        EXPECT_EQ(Store(engine).GetString(kKey), CounterText(c.storedValue));
    }
    EXPECT_EQ(counter->value, c.memoryValue);
}

// For each moment, Both gives the same result as Reset: the key is gone and memory is 0. If the
// reset ran before the save, a record would be left in the store and these rows would fail.
INSTANTIATE_TEST_SUITE_P(Table, PersistableMoments,
                         ::testing::Values(MomentCase{Moment::Death, Flags::Save, true, 5, 5},
                                           MomentCase{Moment::Death, Flags::Reset, false, 0, 0},
                                           MomentCase{Moment::Death, Flags::Both, false, 0, 0},
                                           MomentCase{Moment::GameOver, Flags::Save, true, 5, 5},
                                           MomentCase{Moment::GameOver, Flags::Reset, false, 0, 0},
                                           MomentCase{Moment::GameOver, Flags::Both, false, 0, 0},
                                           MomentCase{Moment::SceneExit, Flags::Save, true, 5, 5},
                                           MomentCase{Moment::SceneExit, Flags::Reset, false, 0, 0},
                                           MomentCase{Moment::SceneExit, Flags::Both, false, 0, 0}));

struct LoadCase {
    const char* name;
    std::optional<std::string> stored; // none: the key is absent
    // Tells three outcomes apart: 7 means nothing was applied, 0 means the record was reset, and 4
    // means the stored text was read.
    int memoryAfter;                   // memory starts at 7
    bool errorLogged;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class PersistableLoad : public ::testing::TestWithParam<LoadCase> {};

// An unreadable or foreign text is logged with its key, applies nothing, resets nothing and
// stays in the store until the next save.
TEST_P(PersistableLoad, StoredTextDecidesTheRecord) {
    const LoadCase c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    // An absent key and an empty text are separate rows, so the empty string is really written
    // here and only nullopt skips the store.
    if (c.stored) Store(engine).SetString(kKey, *c.stored);
    auto& counter = scene.Create("Counter").AddComponent<saves::Counter>();
    counter.value = 7;
    Host::LogCapture log;
    Kinetra::Persistable::Load(counter);

    EXPECT_EQ(counter.value, c.memoryAfter);
    // Compared in both directions, so an error logged for an absent, empty or valid text fails the
    // row as well.
    EXPECT_EQ(log.Contains(Host::LogLevel::Error, kKey), c.errorLogged);
    // A load only reads. It neither creates a missing key nor removes or rewrites a text that it
    // could not use.
    EXPECT_EQ(Store(engine).HasKey(kKey), c.stored.has_value());
    if (c.stored) {
        EXPECT_EQ(Store(engine).GetString(kKey), *c.stored);
    }
}

// Absent and empty count as "nothing saved yet" and reset the counter to 0 without an error. The
// unreadable text and the one with a foreign root are errors and leave the 7 as it was.
INSTANTIATE_TEST_SUITE_P(Table, PersistableLoad,
                         ::testing::Values(LoadCase{"absent", std::nullopt, 0, false},
                                           LoadCase{"empty", std::string(), 0, false},
                                           LoadCase{"unreadable", std::string("<CounterRecord><value>x"), 7, true},
                                           LoadCase{"wrong_root", std::string("<Other><value>4</value></Other>"), 7, true},
                                           LoadCase{"stored", CounterText(4), 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Persistable, LoadsOnAwakeAndOnStartByItsFlags) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    Store(engine).SetString(kKey, CounterText(9));
    // The flags have to be set before the creation hooks run at EndBatch. Otherwise loadOnAwake
    // would still have its default value when awake looks at it.
    engine.BeginBatch();
    auto& awake = scene.Create("Awake").AddComponent<saves::Counter>();
    awake.loadOnAwake = true;
    auto& start = scene.Create("Start").AddComponent<saves::Counter>();
    start.loadOnStart = true;
    engine.EndBatch();
    EXPECT_EQ(awake.value, 9);
    // EndBatch runs awake but not start, so the second counter still holds its initial 0 until the
    // next Step.
    EXPECT_EQ(start.value, 0);
    scene.Step();
    EXPECT_EQ(start.value, 9);
}

TEST(Persistable, SaveAndResetOnSceneExitDeletesTheKey) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    saves::Counter* counter = nullptr;
    LevelHero hero = TestSupport::MakeLevelHero(engine, 3, [&](LevelHero& h) {
        counter = &h.body.object->AddComponent<saves::Counter>();
        counter->owner = h.body.character;
        counter->saveOnSceneExit = counter->resetOnSceneExit = true;
    });
    scene.Step();
    counter->value = 4;
    // Saved explicitly so that the key exists before the exit. Its absence afterwards then proves
    // a deletion and not merely a save that did not happen.
    Kinetra::Persistable::Save(*counter);
    hero.body.character->AboutToExitScene("Next");
    EXPECT_FALSE(Store(engine).HasKey(kKey));
    EXPECT_EQ(counter->value, 0);
}

TEST(Persistable, WithoutACharacterWarnsAndSubscribesNothing) {
    Host::TestScene scene;
    Host::LogCapture log;
    // No owner is set, so Character() returns null when the hooks run. Six flags are switched on
    // inside the batch, so the missing character is reported for saving as well as resetting.
    scene.GetEngine().BeginBatch();
    auto& counter = scene.Create("Chest").AddComponent<saves::Counter>();
    counter.saveOnSceneExit = counter.resetOnSceneExit = counter.saveOnDeath = counter.saveOnGameOver = true;
    counter.resetOnGameOver = counter.resetOnDeath = true;
    scene.GetEngine().EndBatch();
    scene.Step();
    // This check also demands the Warning level, while the ones below look for the text alone.
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning,
                             "Can't save Chest (saves::Counter) on scene exit as no character could be found."));
    EXPECT_TRUE(log.Contains("Can't reset Chest on scene exit as no character could be found."));
    EXPECT_TRUE(log.Contains("Couldn't find a character"));
    EXPECT_TRUE(log.Contains("Can't save Chest on death as no character health could be found."));
    EXPECT_TRUE(log.Contains("Can't save Chest on game over as no character health could be found."));
    EXPECT_TRUE(log.Contains("Can't reset Chest on game over as no character health could be found."));
}

TEST(Persistable, AHealthSavingOnDeathListensToItsOwnDeath) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    // The health is a persistable itself and here listens to its own death event, so the source of
    // the moment and the component being saved are the same.
    LevelHero hero = TestSupport::MakeLevelHero(engine, 3, [](LevelHero& h) { h.health->saveOnDeath = true; });
    scene.Step();
    hero.health->Kill();
    // lives then health, written whole
    EXPECT_EQ(Store(engine).GetString("KX.Persistent.CharacterHealth.Lives"),
              *Host::XmlRecords::Write(std::array<int, 2>{2, 0}).value);
}

TEST(Persistable, TwoComponentsWithOneIdentifierShareTheRecordAndTheLastSaveWins) {
    Host::TestScene scene;
    auto& a = scene.Create("A").AddComponent<saves::Counter>();
    auto& b = scene.Create("B").AddComponent<saves::Counter>();
    a.value = 1;
    b.value = 2;
    Kinetra::Persistable::Save(a);
    Kinetra::Persistable::Save(b);
    // Clears A's own number first, so the 2 can only come from the store: A wrote 1, B then
    // overwrote it with 2 under the same key.
    a.value = 0;
    Kinetra::Persistable::Load(a);
    EXPECT_EQ(a.value, 2);
}

// None and the empty text stay apart through the stored XML.
TEST(Persistable, RespawnPointNoneAndEmptyRoundTrip) {
    for (const std::optional<std::string>& point : {std::optional<std::string>(), std::optional<std::string>("")}) {
        Kinetra::LevelManagerData data;
        data.activeRespawnPoint = point;
        // None, empty and "a" stand side by side, so a writer that dropped the none entry or
        // turned it into an empty text would change the list's length or contents.
        data.enabledRespawnPoints = {std::nullopt, std::string(""), std::string("a")};
        data.levelLockData = {{"Stage2", true}};
        auto text = Host::XmlRecords::Write(data);
        ASSERT_TRUE(text) << text.error;
        auto back = Host::XmlRecords::Read<Kinetra::LevelManagerData>(*text.value);
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(back.value->activeRespawnPoint, point);
        // Compares the whole list, so the order of the points has to survive as well.
        EXPECT_EQ(back.value->enabledRespawnPoints, data.enabledRespawnPoints);
        ASSERT_EQ(back.value->levelLockData.size(), 1u);
        EXPECT_EQ(back.value->levelLockData[0].levelKey, "Stage2");
        EXPECT_TRUE(back.value->levelLockData[0].isUnlocked);
    }
}

} // namespace

namespace {

// A destroyed component hears no more moments, and the single instances are weak handles: a
// manager gone with its object is made again on the next ask.
TEST(Persistable, SubscriptionsEndWithTheComponentAndInstancesAreWeak) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    saves::Counter* counter = nullptr;
    auto hero = TestSupport::MakeLevelHero(engine, 3, [&](TestSupport::LevelHero& h) {
        // The counter sits on an object of its own, so it can be destroyed while the hero lives on
        // to raise the death and the scene exit.
        auto& holder = engine.CreateObject("Holder");
        counter = &holder.AddComponent<saves::Counter>();
        counter->owner = h.body.character;
        counter->saveOnDeath = counter->saveOnSceneExit = true;
    });
    scene.Step();
    engine.Destroy(counter->GameObject());
    auto* manager = Kinetra::LevelManager::Instance();
    engine.Destroy(manager->GameObject());
    // The Step lets both destructions finish before the moments are raised. `counter` and
    // `manager` must not be dereferenced after it.
    scene.Step();
    hero.health->Kill();
    hero.body.character->AboutToExitScene("Next");
    // Nothing else in this test writes the key, so finding it would mean that the destroyed
    // counter had still been called.
    EXPECT_FALSE(TestSupport::Store(engine).HasKey("KX.Persistent.Counter"));
    Kinetra::LevelManager* again = Kinetra::LevelManager::Instance();
    ASSERT_NE(again, nullptr);
    // Asking again must leave exactly one manager in the scene, the newly made one.
    EXPECT_EQ(engine.FindObjectsOfType<Kinetra::LevelManager>().size(), 1u);
}

} // namespace
