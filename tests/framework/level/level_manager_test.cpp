// Respawn points, level locks, completion and exit, and scores.
#include <gtest/gtest.h>

#include "framework/core/character.hpp"
#include "framework/level/level_manager.hpp"
#include "framework/level/respawn_point.hpp"
#include "framework/level/score_manager.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/records/xml_records.hpp"
#include "support/level_state_fixture.hpp"

namespace LevelTest {

// Counts the records it hands to the store.
struct CountingLevelManager : Kinetra::LevelManager {
    // Tests set this back to 0 before a step whose saves they count, so the next expectation sees
    // only that step's writes.
    int writes = 0;
    Host::RecordResult<std::string> SaveData() override {
        ++writes;
        // The base call still does the real save, so tests can read the record back from the
        // store. The count goes up first, so a save that fails is counted too.
        return LevelManager::SaveData();
    }
};

} // namespace LevelTest

HOST_TEST_REGISTER(LevelTest::CountingLevelManager, "LevelTest::CountingLevelManager");

namespace {

using TestSupport::Store;
using Id = std::optional<std::string>;

// Tests read the manager's record under this key and also plant one there before a manager exists,
// so it must stay equal to the key the manager itself uses.
constexpr const char* kKey = "KX.Persistent.LevelManager";

// Places one respawn point at the given x. The identifier and default flag are set inside the
// batch, so they are in place before EndBatch() brings the component to life.
Kinetra::RespawnPoint& AddPoint(Host::Engine& engine, Id id, float x, bool isDefault = false) {
    engine.BeginBatch();
    auto& o = engine.CreateObject("Point");
    o.Transform().Position({x, 1.8f, 0});
    auto& p = o.AddComponent<Kinetra::RespawnPoint>();
    p.identifier = std::move(id);
    p.isDefaultStartingPoint = isDefault;
    engine.EndBatch();
    return p;
}

// Says which single point the scene gets. None is a point that has no identifier, while Nothing
// means that no point is placed at all.
enum class Points { None, Empty, A, DefaultOnly, Nothing };

struct RespawnCase {
    const char* name;
    Id id;
    Points points;
    std::optional<float> x; // where the character ends up; none: it stays
    std::optional<Id> raised; // the event's respawn point; none: no event
    // Becomes the requested identifier only when a point matched it. Falling back to the default
    // leaves it unset: a_at_default raises "start" but still expects none here.
    Id activeAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// RespawnCase. It makes a failure show the row's name instead of raw bytes.
void PrintTo(const RespawnCase& c, std::ostream* os) { *os << c.name; }

class LevelRespawn : public ::testing::TestWithParam<RespawnCase> {};

// None matches only a point without identifier, never one whose identifier is "".
TEST_P(LevelRespawn, MatchingPointOrDefaultOrWarning) {
    const RespawnCase c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    auto hero = TestSupport::MakeLevelHero(engine);
    // Each kind of point has its own x (3, 5, 7 or 9), so the hero's final position alone tells
    // which point was used.
    switch (c.points) {
    case Points::None: AddPoint(engine, std::nullopt, 3); break;
    case Points::Empty: AddPoint(engine, std::string(""), 5); break;
    case Points::A: AddPoint(engine, std::string("a"), 7); break;
    case Points::DefaultOnly: AddPoint(engine, std::string("start"), 9, true); break;
    case Points::Nothing: break;
    }
    scene.Step();
    // No manager is placed in this scene, so Instance() supplies one on demand.
    auto* manager = Kinetra::LevelManager::Instance();
    // Two layers of optional keep two outcomes apart: the outer one stays empty when no event
    // comes, while an event for a point without identifier fills it with an empty inner one.
    std::optional<Id> raised;
    auto sub = manager->Respawned.Subscribe([&](Host::Object*, const Kinetra::SceneEventArgs& e) {
        raised = e.RespawnPoint;
        EXPECT_EQ(e.NewScene, "Test");
    });
    // Taken after the step and just before the respawn, so the rows without a target x compare
    // against where the hero really stood.
    const float startX = hero.body.object->Transform().Position().x;
    Host::LogCapture log;
    manager->Respawn(hero.body.character, c.id);

    EXPECT_FLOAT_EQ(hero.body.object->Transform().Position().x, c.x.value_or(startX));
    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(manager->ActiveRespawnPoint(), c.activeAfter);
    // The warning must appear exactly when the hero stays put. A missing identifier and an empty
    // one give the same text, because value_or("") turns both into nothing between "find" and
    // "or".
    EXPECT_EQ(log.Contains(Host::LogLevel::Warning, "Could not find " + c.id.value_or("") + " or default respawn point."),
              !c.x.has_value());
}

// kNone and kEmpty compare as different: an optional without a value never equals one that holds
// "".
const Id kNone = std::nullopt;
const Id kEmpty = std::string("");
const Id kA = std::string("a");
const Id kStart = std::string("start");

// Crosses three requested identifiers with the five point setups, 15 rows in all. After the setup,
// the columns are the final x, the event's point and the active point. In none_at_none the hero
// moves to 3 and the event does come, carrying no identifier; in none_at_empty the two {} mean no
// move and no event.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelRespawn,
    ::testing::Values(RespawnCase{"none_at_none", kNone, Points::None, 3.0f, kNone, kNone},
                      RespawnCase{"none_at_empty", kNone, Points::Empty, {}, {}, kNone},
                      RespawnCase{"none_at_a", kNone, Points::A, {}, {}, kNone},
                      RespawnCase{"none_at_default", kNone, Points::DefaultOnly, 9.0f, kStart, kNone},
                      RespawnCase{"none_at_nothing", kNone, Points::Nothing, {}, {}, kNone},
                      RespawnCase{"empty_at_none", kEmpty, Points::None, {}, {}, kNone},
                      RespawnCase{"empty_at_empty", kEmpty, Points::Empty, 5.0f, kEmpty, kEmpty},
                      RespawnCase{"empty_at_a", kEmpty, Points::A, {}, {}, kNone},
                      RespawnCase{"empty_at_default", kEmpty, Points::DefaultOnly, 9.0f, kStart, kNone},
                      RespawnCase{"empty_at_nothing", kEmpty, Points::Nothing, {}, {}, kNone},
                      RespawnCase{"a_at_none", kA, Points::None, {}, {}, kNone},
                      RespawnCase{"a_at_empty", kA, Points::Empty, {}, {}, kNone},
                      RespawnCase{"a_at_a", kA, Points::A, 7.0f, kA, kA},
                      RespawnCase{"a_at_default", kA, Points::DefaultOnly, 9.0f, kStart, kNone},
                      RespawnCase{"a_at_nothing", kA, Points::Nothing, {}, {}, kNone}),
    [](const auto& info) { return std::string(info.param.name); });

LevelTest::CountingLevelManager& PlaceManager(Host::Engine& engine) {
    engine.BeginBatch();
    auto& m = engine.CreateObject("LevelManager").AddComponent<LevelTest::CountingLevelManager>();
    // No test calls SaveData() itself, so the write counts and stored records checked after a
    // change rely on this flag. It is set before the batch ends, like every option here.
    m.saveOnChange = true;
    engine.EndBatch();
    return m;
}

// A new point is enabled and activated (two writes); a known one only activated (one); a
// second level unlocked writes once, the same level again not at all.
TEST(LevelManager, WritesOncePerChange) {
    Host::TestScene scene;
    auto& m = PlaceManager(scene.GetEngine());
    scene.Step();
    m.ActivateRespawnPoint(std::string("p1"));
    EXPECT_EQ(m.writes, 2);
    m.writes = 0;
    m.ActivateRespawnPoint(std::string("p1"));
    EXPECT_EQ(m.writes, 1);
    // The writes of this first unlock are thrown away by the reset that follows; only the second
    // level's are checked.
    m.UnlockLevel("L1");
    m.writes = 0;
    m.UnlockLevel("L2");
    EXPECT_EQ(m.writes, 1);
    m.writes = 0;
    m.UnlockLevel("L2");
    EXPECT_EQ(m.writes, 0);
    EXPECT_TRUE(m.IsUnlocked("L2"));
    m.LockLevel("L2");
    EXPECT_FALSE(m.IsUnlocked("L2"));
    EXPECT_TRUE(m.IsUnlocked("L1"));

    // Parses the text in the store instead of asking the manager, so this checks what was really
    // persisted by the last change.
    auto stored = Host::XmlRecords::Read<Kinetra::LevelManagerData>(Store(scene.GetEngine()).GetString(kKey));
    ASSERT_TRUE(stored) << stored.error;
    EXPECT_EQ(stored.value->activeRespawnPoint, Id("p1"));
    // One entry is left because locking L2 took its entry out of the record. The assertion also
    // stops the test before element 0 of an empty list is read.
    ASSERT_EQ(stored.value->levelLockData.size(), 1u);
    EXPECT_EQ(stored.value->levelLockData[0].levelKey, "L1");
}

// The on-demand manager starts once: its start hook does not announce the scene again.
TEST(LevelManager, OnDemandInstanceInitialisesOnce) {
    Host::TestScene scene;
    auto* m = Kinetra::LevelManager::Instance();
    int loaded = 0;
    // Subscribed before the first step, so an announcement from the start hook would be counted.
    auto sub = m->SceneLoaded.Subscribe([&](Host::Object*, const Kinetra::SceneEventArgs&) { ++loaded; });
    scene.Step(3);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(Kinetra::LevelManager::Instance(), m);
    // the first load of an empty store writes the empty record back
    EXPECT_EQ(Store(scene.GetEngine()).GetString(kKey), *Host::XmlRecords::Write(Kinetra::LevelManagerData{}).value);
}

// Level data places managers first: one placed after an on-demand one takes over.
TEST(LevelManager, PlacedManagerSupersedesTheOnDemandOne) {
    Host::TestScene scene;
    auto* onDemand = Kinetra::LevelManager::Instance();
    // Opened after the on-demand manager exists and before the second one is placed, around the
    // moment when the two meet.
    Host::LogCapture log;
    auto& placed = PlaceManager(scene.GetEngine());
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "More than one LevelManager found in the scene."));
    EXPECT_NE(onDemand, &placed);
    // No step runs in between: the placed manager has already taken over when PlaceManager()
    // returns from ending its batch.
    EXPECT_EQ(Kinetra::LevelManager::Instance(), &placed);
}

TEST(LevelManager, GameOverWipesTheOnDemandRecord) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    auto hero = TestSupport::MakeLevelHero(engine, 1);
    scene.Step();
    auto* m = Kinetra::LevelManager::Instance();
    m->ActivateRespawnPoint(std::string("p1"));
    m->UnlockLevel("L1");
    // The wipe happens within Kill(). Nothing steps the scene before the checks, yet the active
    // point, the unlocked level and the stored record are all back to their defaults.
    hero.health->Kill();
    EXPECT_EQ(m->ActiveRespawnPoint(), std::nullopt);
    EXPECT_FALSE(m->IsUnlocked("L1"));
    EXPECT_EQ(Store(engine).GetString(kKey), *Host::XmlRecords::Write(Kinetra::LevelManagerData{}).value);
}

TEST(LevelManager, ClearRespawnPointsOnAwakeSavesAtOnce) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    Kinetra::LevelManagerData data;
    data.activeRespawnPoint = "p";
    data.enabledRespawnPoints = {std::string("p")};
    // The record must be in the store before the manager wakes, so that there is a point to clear.
    // With an empty store the final comparison would hold even if nothing were cleared.
    Store(engine).SetString(kKey, *Host::XmlRecords::Write(data).value);
    engine.BeginBatch();
    auto& m = scene.Create("LevelManager").AddComponent<LevelTest::CountingLevelManager>();
    // Both flags must be set before EndBatch(), since the load and the clearing happen there.
    // saveOnChange is not set here, unlike in PlaceManager().
    m.loadOnAwake = m.clearRespawnPointsOnAwake = true;
    engine.EndBatch();
    // One write covers waking up as a whole, load and clear together, and it has happened before
    // any step.
    EXPECT_EQ(m.writes, 1);
    EXPECT_EQ(Store(engine).GetString(kKey), *Host::XmlRecords::Write(Kinetra::LevelManagerData{}).value);
}

// The event first, then the unlock (saved), then the character leaves, then the load.
TEST(LevelManager, LevelCompletedInOrder) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    // An empty scene is enough: the load only needs a registered target whose name can be checked
    // afterwards.
    engine.RegisterScene("Next", [](Host::Engine&) {});
    auto hero = TestSupport::MakeLevelHero(engine);
    auto& m = PlaceManager(engine);
    m.levelName = "Stage1";
    m.unlockLevelOnComplete = true;
    m.sceneToLoadOnLevelComplete = "Next";
    scene.Step();
    std::vector<std::string> order;
    auto a = m.LevelComplete.Subscribe([&](Host::Object*, const Kinetra::LevelEventArgs& e) {
        // The suffix records the state at the moment of the event, so the list proves more than
        // the order of the calls. Here the level must not be unlocked yet.
        order.push_back("complete " + e.LevelName + (m.IsUnlocked("Stage1") ? " unlocked" : ""));
    });
    auto b = hero.body.character->WillExitScene.Subscribe([&](Host::Object*, const Kinetra::SceneEventArgs& e) {
        order.push_back("exit to " + e.NewScene + (m.IsUnlocked("Stage1") ? " unlocked" : "") +
                        (engine.SceneLoadPending() ? " loading" : ""));
    });
    m.LevelCompleted();
    // The first entry lacks " unlocked", so the unlock comes after the event. The second has it
    // but lacks " loading", so the hero is told to leave before the load is requested.
    EXPECT_EQ(order, (std::vector<std::string>{"complete Stage1", "exit to Next unlocked"}));
    EXPECT_TRUE(engine.SceneLoadPending());
    // The load was only pending until now; this step carries it out.
    scene.Step();
    EXPECT_EQ(engine.ActiveSceneName(), "Next");
    // The remembered level is the scene's name, "Test", and not the manager's levelName, "Stage1".
    EXPECT_EQ(Kinetra::LevelManager::PreviousLevel(), "Test");
}

TEST(LevelManager, ExitRemembersTheLevelAndLoadsTheMenu) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    engine.RegisterScene("Menu", [](Host::Engine&) {});
    auto& m = PlaceManager(engine);
    m.exitMenuScene = "Menu";
    // The previous level is kept through static calls, so a "Test" left by an earlier test could
    // satisfy the check below. Clearing it proves that Exit() sets it.
    Kinetra::LevelManager::PreviousLevel("");
    m.Exit();
    scene.Step();
    EXPECT_EQ(Kinetra::LevelManager::PreviousLevel(), "Test");
    EXPECT_EQ(engine.ActiveSceneName(), "Menu");
}

TEST(LevelManager, RespawnPointsActivateThroughTheManager) {
    Host::TestScene scene;
    auto& point = AddPoint(scene.GetEngine(), std::string("cp"), 4);
    // The point reports to the manager, which is found or made through Instance(). Enabling adds
    // its identifier to the enabled list; SetActive() below makes it the active one.
    point.SetEnabled();
    EXPECT_EQ(Kinetra::LevelManager::Instance()->EnabledRespawnPoints(), std::vector<Id>{Id("cp")});
    EXPECT_TRUE(Kinetra::LevelManager::Instance()->IsActive());
    point.SetActive();
    EXPECT_EQ(Kinetra::LevelManager::Instance()->ActiveRespawnPoint(), Id("cp"));
}

TEST(ScoreManager, ResetReportsTheLostScore) {
    // Instances are kept by type string and handed out again for the same string, so each test
    // uses its own type to avoid another test's score.
    auto& score = Kinetra::ScoreManager::GetInstanceForType("level-test-reset");
    // Added before subscribing, so that the list holds only what the reset reports.
    score.AddScore(120);
    std::vector<std::pair<int, int>> changes;
    auto sub = score.ScoreChanged.Subscribe([&](Host::Object* sender, const Kinetra::ScoreEventArgs& e) {
        EXPECT_EQ(sender, &score);
        EXPECT_EQ(e.ScoreType, "level-test-reset");
        changes.emplace_back(e.Change, e.Current);
    });
    score.ResetScore();
    // The change is the lost score with its sign turned: 120 falls to 0, giving -120 with a
    // current value of 0.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{-120, 0}}));
    EXPECT_EQ(&Kinetra::ScoreManager::GetInstanceForType("level-test-reset"), &score);
    EXPECT_NE(&Kinetra::ScoreManager::GetInstanceForType("level-test-other"), &score);
}

TEST(ScoreManager, StoredOnlyWhilePersisted) {
    Host::TestScene scene;
    auto& score = Kinetra::ScoreManager::GetInstanceForType("level-test-stored");
    score.AddScore(5);
    EXPECT_FALSE(Store(scene.GetEngine()).HasKey("KX_SCOREMANAGERlevel-test-stored"));
    Kinetra::ScoreManager::PersistScores("level-test-stored", true);
    score.AddScore(2);
    // The whole total is stored, 5 + 2 = 7, including the points that were added before
    // persistence was switched on.
    EXPECT_EQ(Store(scene.GetEngine()).GetInt("KX_SCOREMANAGERlevel-test-stored"), 7);
    // Switched off again because the setting belongs to the score type and could otherwise outlast
    // this test.
    Kinetra::ScoreManager::PersistScores("level-test-stored", false);
}

} // namespace
