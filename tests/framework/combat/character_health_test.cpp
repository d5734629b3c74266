// The character's health: what a hit takes through immunities, the invulnerability after it,
// the order of events and actions when a life goes, the value setters and the stored record.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "framework/combat/character_health.hpp"
#include "host/core/log.hpp"
#include "host/records/xml_records.hpp"
#include "host/storage/player_settings.hpp"
#include "support/combat_fixture.hpp"

namespace CombatTest {

// What the death actions send it, in order.
struct ActionListener : Host::Component {
    // Null until the test connects it; both handlers then do nothing. The vector belongs to the
    // test and also receives the event names, so a single list shows the order of events and
    // messages.
    std::vector<std::string>* log = nullptr;
    void DeathAction() {
        if (log) log->push_back("DeathAction");
    }
    void GameOverAction() {
        if (log) log->push_back("GameOverAction");
    }
};

} // namespace CombatTest

// The actions choose a method by the string in supportingData, so each method they call has to be
// registered here under its name. The type therefore sits in a named namespace, where the
// registration can refer to it.
HOST_TEST_REGISTER(CombatTest::ActionListener, "CombatTest::ActionListener", HOST_MESSAGE(DeathAction),
                   HOST_MESSAGE(GameOverAction));

namespace {

using namespace TestSupport;
using Kinetra::DamageImmunity;
using Kinetra::DamageInfo;
using Kinetra::DamageType;
using Kinetra::DeathAction;
using Kinetra::DeathActionType;

class Health : public ::testing::Test {
protected:
    Host::Engine& engine() { return scene.GetEngine(); }
    // `extra` is handed on to MakeFighter so that a test can change the health component while the
    // fighter is being built. The single step afterwards lets the components start before the
    // first hit.
    template <class Extra> Fighter Make(int health, int lives, Extra&& extra) {
        BuildRows(engine(), {std::string(20, '#')});
        Fighter f = MakeFighter(engine(), {5, 1}, health, lives, extra);
        scene.Step();
        return f;
    }
    Fighter Make(int health = 3, int lives = 3) {
        return Make(health, lives, [](Fighter&) {});
    }
    Host::TestScene scene;
};

// ---- What a hit takes

struct ImmunityCase {
    const char* name;
    std::vector<DamageImmunity> immunities;
    DamageType type;
    int amount;
    bool sendEventsOnZeroDamage;
    // Points lost from a health of 10, after immunity.
    int taken;
    int damagedEvents; // and reactions
    bool invulnerableAfter;
};

void PrintTo(const ImmunityCase& c, std::ostream* os) {
    *os << c.name;
}

class HealthImmunity : public ::testing::TestWithParam<ImmunityCase> {
protected:
    Host::TestScene scene;
};

// Three things have to agree: the health lost, the events and reactions, and whether
// invulnerability began. A hit reduced to nothing must leave all three untouched, unless zero
// damage is set to count.
TEST_P(HealthImmunity, TakesWhatIsLeftOfTheHit) {
    const ImmunityCase& c = GetParam();
    Host::Engine& engine = scene.GetEngine();
    BuildRows(engine, {std::string(20, '#')});
    Fighter f = MakeFighter(engine, {5, 1}, 10, 3, [&](Fighter& x) {
        x.health->damageImmunity = c.immunities;
        x.health->sendEventsOnZeroDamage = c.sendEventsOnZeroDamage;
        // Longer than the test runs, so IsInvulnerable still shows after the hit whether it
        // started the timer.
        x.health->invulnerableTime = 1;
    });
    scene.Step();
    int damaged = 0;
    auto sub = f.health->Damaged.Subscribe([&](Host::Object*, const Kinetra::DamageInfoEventArgs& e) {
        ++damaged;
        // Listeners get the amount before immunity: a hit of 3 that takes 2 is still reported as
        // 3.
        EXPECT_EQ(e.DamageInfo.Amount(), c.amount) << "the record as received";
    });
    f.health->Damage(DamageInfo(c.amount, c.type, {}));
    EXPECT_EQ(10 - f.health->CurrentHealth(), c.taken);
    EXPECT_EQ(damaged, c.damagedEvents);
    EXPECT_EQ(f.reactions->hurts, c.damagedEvents);
    EXPECT_EQ(f.health->IsInvulnerable(), c.invulnerableAfter);
}

// A half immunity to 3 leaves 1.5, and 2 is taken, so the remainder is rounded up. With two FIRE
// entries a hit of 4 takes 4 × 0.5 = 2; had the second entry counted, it would take 0.
INSTANTIATE_TEST_SUITE_P(
    Table, HealthImmunity,
    ::testing::Values(
        ImmunityCase{"HalfImmunityToThreeTakesTwo",
                     {{DamageType::FIRE, 0.5f}},
                     DamageType::FIRE,
                     3,
                     false,
                     2,
                     1,
                     true},
        ImmunityCase{"WholeImmunityTakesNoneSilently",
                     {{DamageType::FIRE, 1}},
                     DamageType::FIRE,
                     3,
                     false,
                     0,
                     0,
                     false},
        ImmunityCase{"OnlyTheFirstEntryOfATypeCounts",
                     {{DamageType::FIRE, 0.5f}, {DamageType::FIRE, 1}},
                     DamageType::FIRE,
                     4,
                     false,
                     2,
                     1,
                     true},
        ImmunityCase{"AnotherTypeTakesAll", {{DamageType::COLD, 1}}, DamageType::FIRE, 3, false, 3, 1, true},
        ImmunityCase{"AZeroHitCountsWhenAsked", {}, DamageType::PHYSICAL, 0, true, 0, 1, true},
        ImmunityCase{"AZeroHitIsSilentOtherwise", {}, DamageType::PHYSICAL, 0, false, 0, 0, false}));

TEST_F(Health, ASecondHitWithinTheInvulnerableTimeIsIgnoredAndAPauseHoldsTheTimer) {
    Fighter f = Make(10, 3, [](Fighter& x) { x.health->invulnerableTime = 0.5f; });
    Kinetra::TimeManager& clock = Clock(engine(), 0.05f);
    // Only the first of the three hits counts, taking health from 10 to 9. The last one goes
    // through the overload that takes a plain number, which must respect the invulnerability as
    // well.
    f.health->Damage(DamageInfo(1, DamageType::PHYSICAL, {}));
    f.health->Damage(DamageInfo(1, DamageType::PHYSICAL, {}));
    f.health->Damage(1);
    EXPECT_EQ(f.health->CurrentHealth(), 9);

    // A full second of engine time passes, twice the invulnerable time. As the framework clock is
    // paused the timer must stand still, so the next hit is refused too.
    clock.Pause(false);
    scene.RunFor(1);
    clock.UnPause(false);
    f.health->Damage(DamageInfo(1, DamageType::PHYSICAL, {}));
    EXPECT_EQ(f.health->CurrentHealth(), 9) << "paused: the invulnerability did not run down";

    // Slightly more than the 0.5 s, now with the clock running. The refused hits in between must
    // not have restarted the timer, or this one would be refused as well.
    scene.RunFor(0.55f);
    f.health->Damage(DamageInfo(1, DamageType::PHYSICAL, {}));
    EXPECT_EQ(f.health->CurrentHealth(), 8);
    // Five hits were tried and two counted, so refused hits play no reaction.
    EXPECT_EQ(f.reactions->hurts, 2);
}

// ---- Losing a life

struct LastLifeCase {
    const char* name;
    int lives;
    float deathActionDelay;
    bool skipDeathActionsOnGameOver;
    bool destroyedBeforeTheDelay;
    std::vector<std::string> atOnce; // inside the killing hit
    // Empty where everything ran inside the hit, or where the delayed action was dropped.
    std::vector<std::string> later;  // a second later, the framework paused meanwhile
};

void PrintTo(const LastLifeCase& c, std::ostream* os) {
    *os << c.name;
}

class HealthLastLife : public ::testing::TestWithParam<LastLifeCase> {
protected:
    Host::TestScene scene;
};

// The log is compared twice: right after Damage returns, for what runs inside the call, and a
// second later, for what was delayed. The delay runs on engine time, so pausing the framework must
// not hold it back.
TEST_P(HealthLastLife, RaisesAndRunsInOrder) {
    const LastLifeCase& c = GetParam();
    Host::Engine& engine = scene.GetEngine();
    BuildRows(engine, {std::string(20, '#')});
    std::vector<std::string> log;
    // Listener and fighter are made in one batch, since the fighter's actions need the listener's
    // object as their target.
    engine.BeginBatch();
    auto& listener = engine.CreateObject("Listener").AddComponent<CombatTest::ActionListener>();
    listener.log = &log;
    Fighter f = MakeFighter(engine, {5, 1}, 3, c.lives, [&](Fighter& x) {
        DeathAction death;
        death.actionType = DeathActionType::SEND_MESSAGE;
        death.delay = c.deathActionDelay;
        death.supportingData = "DeathAction";
        death.supportingObject = &listener.GameObject();
        // A copy, so it goes to the same listener. Its delay is set back to 0, because only the
        // death action's delay varies in the table.
        DeathAction gameOver = death;
        gameOver.delay = 0;
        gameOver.supportingData = "GameOverAction";
        x.health->deathActions = {death};
        x.health->gameOverActions = {gameOver};
        x.health->skipDeathActionsOnGameOver = c.skipDeathActionsOnGameOver;
    });
    engine.EndBatch();
    scene.Step();
    auto named = [&](const char* name) {
        // Catches the list by reference but the name by value, since the parameter is gone by the
        // time the event is raised.
        return [&log, name](Host::Object*, const Kinetra::DamageInfoEventArgs&) { log.push_back(name); };
    };
    auto s1 = f.health->Damaged.Subscribe(named("Damaged"));
    auto s2 = f.health->Died.Subscribe(named("Died"));
    auto s3 = f.health->GameOver.Subscribe(named("GameOver"));

    // Equal to the full health of 3, so this one hit kills.
    f.health->Damage(DamageInfo(3, DamageType::PHYSICAL, {}));
    EXPECT_EQ(log, c.atOnce);
    EXPECT_EQ(f.health->CurrentLives(), c.lives - 1);
    EXPECT_EQ(f.reactions->hurts, 1) << "the killing hit shows the damage reaction first";
    EXPECT_EQ(f.reactions->deaths, 1);

    // Cleared so that the second comparison shows only what came after the hit.
    log.clear();
    // A delayed action belongs to the character's object. Destroying that object has to cancel it,
    // although the listener it would call is still there.
    if (c.destroyedBeforeTheDelay) engine.Destroy(*f.body.object);
    Kinetra::TimeManager::Instance()->Pause(false); // engine time runs on
    scene.RunFor(1);
    Kinetra::TimeManager::Instance()->UnPause(false);
    EXPECT_EQ(log, c.later);
}

using Names = std::vector<std::string>;
// With one life left, a killing hit leads on to GameOver; with two it stops after the death
// actions. Skipping on game over drops the death action whether or not it has a delay, but never
// the Died event.
INSTANTIATE_TEST_SUITE_P(
    Table, HealthLastLife,
    ::testing::Values(LastLifeCase{"DeathActionsThenGameOverThenItsActions", 1, 0, false, false,
                                   Names{"Damaged", "Died", "DeathAction", "GameOver", "GameOverAction"},
                                   Names{}},
                      LastLifeCase{"SkippedDeathActionsOnGameOver", 1, 0, true, false,
                                   Names{"Damaged", "Died", "GameOver", "GameOverAction"}, Names{}},
                      LastLifeCase{"ADelayedDeathActionWaitsEngineTime", 1, 0.5f, false, false,
                                   Names{"Damaged", "Died", "GameOver", "GameOverAction"},
                                   Names{"DeathAction"}},
                      LastLifeCase{"ADelayedDeathActionSkippedOnGameOver", 1, 0.5f, true, false,
                                   Names{"Damaged", "Died", "GameOver", "GameOverAction"}, Names{}},
                      LastLifeCase{"ADelayedDeathActionEndsWithItsObject", 1, 0.5f, false, true,
                                   Names{"Damaged", "Died", "GameOver", "GameOverAction"}, Names{}},
                      LastLifeCase{"NotTheLastLifeRunsOnlyTheDeathActions", 2, 0, false, false,
                                   Names{"Damaged", "Died", "DeathAction"}, Names{}}));

// Setting the lives to 0 acts as a kill, and the kill takes a life as well, so the count ends at
// -1 and not at 0. Died and GameOver must still be raised only once each.
TEST_F(Health, SettingNoLivesKillsAndEndsAtMinusOneWithGameOver) {
    Fighter f = Make(3, 3);
    int died = 0, gameOver = 0;
    auto s1 = f.health->Died.Subscribe([&](Host::Object*, const Kinetra::DamageInfoEventArgs&) { ++died; });
    auto s2 =
        f.health->GameOver.Subscribe([&](Host::Object*, const Kinetra::DamageInfoEventArgs&) { ++gameOver; });
    f.health->CurrentLives(0);
    EXPECT_EQ(f.health->CurrentLives(), -1);
    EXPECT_EQ(f.health->CurrentHealth(), 0);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(gameOver, 1);
}

TEST_F(Health, KillIgnoresInvulnerabilityAndDyingAndAHitWhileDyingIsIgnored) {
    Fighter f = Make(3, 3);
    // Kill has to work although ordinary hits would be refused now: the lives go from 3 to 2.
    f.health->SetInvulnerable();
    f.health->Kill();
    EXPECT_EQ(f.health->CurrentLives(), 2);
    // Invulnerability is lifted and health filled up again, so the dying state is the only thing
    // left that can refuse the hit.
    f.health->SetVulnerable();
    f.health->Heal(3);
    f.health->Damage(DamageInfo(1, DamageType::PHYSICAL, {}));
    EXPECT_EQ(f.health->CurrentHealth(), 3) << "dying: no RESPAWN action cleared it";
    // A second Kill while still dying is not refused and takes another life, from 2 to 1.
    f.health->Kill();
    EXPECT_EQ(f.health->CurrentLives(), 1);
}

TEST_F(Health, RespawnActionRestoresHealthAndTakesHitsAgain) {
    Fighter f = Make(3, 3, [](Fighter& x) {
        // A delay of 0 runs the action inside Kill, so health is back at 3 as soon as the call
        // returns. No target object is given.
        x.health->deathActions = {DeathAction{DeathActionType::RESPAWN, 0, "", {}}};
    });
    f.health->Kill();
    EXPECT_EQ(f.health->CurrentHealth(), 3);
    // This hit counts because the respawn ended the dying state; the test before this one shows it
    // being ignored without a respawn.
    f.health->Damage(DamageInfo(1, DamageType::PHYSICAL, {}));
    EXPECT_EQ(f.health->CurrentHealth(), 2);
}

struct ActionTypeCase {
    const char* name;
    // A plain int, so that the table can hold numbers that are not values of the enum.
    int actionType;
    bool characterGone;
};

void PrintTo(const ActionTypeCase& c, std::ostream* os) {
    *os << c.name;
}

class HealthActionType : public ::testing::TestWithParam<ActionTypeCase> {
protected:
    Host::TestScene scene;
};

TEST_P(HealthActionType, MatchesItsValueExactly) {
    const ActionTypeCase& c = GetParam();
    Host::Engine& engine = scene.GetEngine();
    BuildRows(engine, {std::string(20, '#')});
    Fighter f = MakeFighter(engine, {5, 1}, 3, 3, [&](Fighter& x) {
        x.health->deathActions = {DeathAction{static_cast<DeathActionType>(c.actionType), 1, "", {}}};
    });
    scene.Step();
    f.health->Kill();
    // The action has a delay of 1 s. After 0.9 s the character must still be there in every case,
    // and the next 0.2 s carry the test past the delay.
    scene.RunFor(0.9f);
    EXPECT_NE(engine.FindObjectOfType<Kinetra::CharacterHealth>(), nullptr) << "not before its delay";
    scene.RunFor(0.2f);
    EXPECT_EQ(engine.FindObjectOfType<Kinetra::CharacterHealth>() == nullptr, c.characterGone);
}

// The value is matched as a whole and not bit by bit: 3 must not act as 1 and 2 together. An
// unmatched value is ignored, and the character stays.
INSTANTIATE_TEST_SUITE_P(Table, HealthActionType,
                         ::testing::Values(ActionTypeCase{"DestroyCharacter", 32, true},
                                           ActionTypeCase{"ASumOfValuesMatchesNothing", 3, false},
                                           ActionTypeCase{"AnUnknownValueDoesNothing", 256, false}));

// ---- The value setters

TEST_F(Health, SettersRefuseOrHoldValuesAsTheyShould) {
    Fighter f = Make(3, 3);
    Host::LogCapture log;
    // Zero is refused and the old value kept, so the setter cannot become a second way to kill.
    // Too high a value is not refused but lowered: 9 becomes 3.
    f.health->CurrentHealth(0);
    EXPECT_TRUE(log.Contains(
        Host::LogLevel::Error,
        "Cannot set character health to zero or less. Use Kill() if that is what you are trying to do."));
    EXPECT_EQ(f.health->CurrentHealth(), 3);
    f.health->CurrentHealth(9);
    EXPECT_EQ(f.health->CurrentHealth(), 3) << "held to the maximum";

    int maxUpdates = 0;
    auto sub = f.health->MaxValuesUpdated.Subscribe([&](Host::Object*, const Kinetra::HealedEventArgs& e) {
        ++maxUpdates;
        EXPECT_EQ(e.Amount, 0);
    });
    // Lowering a maximum pulls the current value down with it: health goes from 3 to 2, which is
    // again 2 / 2 = 100 percent, and lives go from 3 to 1 below.
    f.health->MaxHealth(2);
    EXPECT_EQ(f.health->CurrentHealth(), 2);
    EXPECT_FLOAT_EQ(f.health->CurrentHealthAsPercentage(), 1);
    f.health->MaxLives(1);
    EXPECT_EQ(f.health->CurrentLives(), 1);
    // One event for each of the two maximums changed so far. The count is read before
    // MaxHealth(0), so it says nothing about that call.
    EXPECT_EQ(maxUpdates, 2);
    // With a maximum of 0 the percentage has no defined quotient; it must answer 0.
    f.health->MaxHealth(0);
    EXPECT_EQ(f.health->CurrentHealthAsPercentage(), 0) << "no maximum: no division by zero";
}

// ---- The stored record

struct RecordCase {
    const char* name;
    std::string text;
    bool saveHealthBetweenLevels;
    int lives, health; // after applying
    // Null means that the record is accepted. The test then expects an empty return value and one
    // Loaded event instead of a logged error.
    const char* error; // logged, or none
};

void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class HealthRecord : public ::testing::TestWithParam<RecordCase> {
protected:
    Host::TestScene scene;
};

// Writes the numbers in the stored XML form, so that the table and the scene test use the real
// format. The result is read without a check, as a list of integers is expected to be writable.
std::string Ints(std::vector<int> v) {
    return *Host::XmlRecords::Write(v).value;
}

TEST_P(HealthRecord, AppliesOnlyTwoIntegers) {
    const RecordCase& c = GetParam();
    Host::Engine& engine = scene.GetEngine();
    BuildRows(engine, {std::string(20, '#')});
    // Health and lives both start at 5, a value no accepted record contains for either, so an
    // untouched 5 can be told from an applied value.
    Fighter f = MakeFighter(engine, {5, 1}, 5, 5, [&](Fighter& x) {
        x.health->saveHealthBetweenLevels = c.saveHealthBetweenLevels;
    });
    scene.Step();
    Host::LogCapture log;
    int loaded = 0;
    auto sub = f.health->Loaded.Subscribe([&](Host::Object*, const Kinetra::EventArgs&) { ++loaded; });
    // The returned text is empty on success. A refused record must change nothing: no lives, no
    // health and no Loaded event.
    const std::string error = f.health->ApplySaveData(c.text);
    EXPECT_EQ(f.health->CurrentLives(), c.lives);
    EXPECT_EQ(f.health->CurrentHealth(), c.health);
    if (c.error) {
        EXPECT_TRUE(log.Contains(Host::LogLevel::Error, c.error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(loaded, 0);
    } else {
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_EQ(loaded, 1);
    }
}

// The first integer is the lives and the second the health, which is used only with
// saveHealthBetweenLevels. Lives are taken as read: 9 stays 9 although the maximum is 5. A wrong
// count and a wrong type are each refused with their own message.
INSTANTIATE_TEST_SUITE_P(
    Table, HealthRecord,
    ::testing::Values(RecordCase{"LivesOnly", Ints({2, 3}), false, 2, 5, nullptr},
                      RecordCase{"LivesAndHealth", Ints({2, 3}), true, 2, 3, nullptr},
                      RecordCase{"LivesAsReadAboveTheMaximum", Ints({9, 3}), false, 9, 5, nullptr},
                      RecordCase{"ThreeIntegersRefused", Ints({2, 3, 4}), true, 5, 5,
                                 "Tried to apply unexpected data: ArrayOfInt of 3"},
                      RecordCase{"AnotherTypeRefused", *Host::XmlRecords::Write(std::string("2")).value, true,
                                 5, 5, "Tried to apply unexpected data: string"}));

TEST(HealthScenes, LivesCarryIntoTheNextScene) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    // Both scenes are built by the same function, each with a new fighter at 3 lives. A count of 2
    // in the second scene can therefore only come from the stored record.
    auto hero = [](Host::Engine& e) {
        BuildRows(e, {std::string(20, '#')});
        MakeFighter(e, {5, 1}, 3, 3,
                    [](Fighter& f) { f.health->loadOnStart = f.health->saveOnSceneExit = true; });
    };
    engine.RegisterScene("First", hero);
    engine.RegisterScene("Second", hero);
    ASSERT_TRUE(engine.LoadSceneNow("First"));
    scene.Step();
    auto* health = engine.FindObjectOfType<Kinetra::CharacterHealth>();
    health->Kill();
    ASSERT_EQ(health->CurrentLives(), 2);
    // Announces the exit, which is when saveOnSceneExit writes the record. LoadSceneNow comes
    // after it, so the new character finds the record when it starts.
    health->Character()->AboutToExitScene("Second");
    ASSERT_TRUE(engine.LoadSceneNow("Second"));
    scene.Step();
    // Looked up again because the earlier pointer belongs to the character of the first scene.
    health = engine.FindObjectOfType<Kinetra::CharacterHealth>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->CurrentLives(), 2);
    // The record holds a health of 0 from the kill, but health is not carried over here, so the
    // new character starts with its full 3.
    EXPECT_EQ(health->CurrentHealth(), 3);
    EXPECT_EQ(engine.Service<Host::PlayerSettings>().GetString("KX.Persistent.CharacterHealth.Lives"),
              Ints({2, 0}));
}

TEST(HealthScenes, AHealthWithoutACharacterLogsAndAnswersNone) {
    Host::TestScene scene;
    Host::LogCapture log;
    // An object with nothing but the health component, so there is no character for it to find.
    auto& health = scene.Create("Loose").AddComponent<Kinetra::CharacterHealth>();
    scene.Step();
    EXPECT_EQ(health.Character(), nullptr);
    // Neither call may fail without a character. They also must not count as a hit or a death; the
    // lives simply read -1 afterwards.
    health.Damage(DamageInfo(5, DamageType::PHYSICAL, {}));
    health.Kill();
    EXPECT_TRUE(
        log.Contains(Host::LogLevel::Error,
                     "The CharacterHealth is expected to be on the same GameObject as the Character"));
    EXPECT_EQ(health.CurrentLives(), -1);
}

} // namespace
