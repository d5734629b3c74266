// The enemy body: what a hit does (harmless while invulnerable or dead, damage, death), how the
// damaged state ends in a decision, which movement runs, what animation handlers see, when the
// enemy falls, and what turning and a reset do.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "framework/persistence/persistable_object.hpp"
#include "framework/persistence/persistable_object_manager.hpp"
#include "host/core/log.hpp"
#include "support/character_fixture.hpp"
#include "support/enemy_fixture.hpp"

namespace {

using namespace TestSupport;
using Kinetra::EnemyState;

// Compared as a whole, so expecting {0, 0, 1} also proves that neither a damage nor a death event
// was raised.
struct Counts {
    int damaged = 0, died = 0, collided = 0;
    bool operator==(const Counts&) const = default;
};

// The handlers capture this, so a listener has to stay where it was built for as long as it is
// subscribed. A copy would have its own counts, but the handlers would go on counting into the
// original.
struct Listener {
    Counts counts;
    std::vector<Host::Connection> connections;
    explicit Listener(Kinetra::Enemy& e) {
        connections.push_back(e.Damaged.Subscribe([this](Host::Object*, const Kinetra::DamageInfoEventArgs&) { ++counts.damaged; }));
        connections.push_back(e.Died.Subscribe([this](Host::Object*, const Kinetra::DamageInfoEventArgs&) { ++counts.died; }));
        connections.push_back(e.Collided.Subscribe([this](Host::Object*, const Kinetra::DamageInfoEventArgs&) { ++counts.collided; }));
    }
};

// ---- A hit that changes nothing

struct HarmlessCase {
    const char* name;
    int health;        // before the first hit
    // Zero in the death row means that only being dead can block the second hit. In the other row
    // one second is plenty, because no frame is stepped between the hits.
    float invulnerable; // invulnerableTime
    EnemyState stateAfterFirst;
};

void PrintTo(const HarmlessCase& c, std::ostream* os) { *os << c.name; }

class HarmlessHit : public ::testing::TestWithParam<HarmlessCase> {};

TEST_P(HarmlessHit, RaisesOnlyCollided) {
    const HarmlessCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    auto& enemy = MakeEnemy(engine, {0, 0}, [&](Host::GameObject& o, Kinetra::Enemy& e) {
        e.health = c.health;
        e.invulnerableTime = c.invulnerable;
        // Keeps the killed enemy in the scene; without a death movement it would be removed.
        o.AddComponent<ProbeDeath>();
    });
    engine.Step(kEnemyFrame);
    enemy.Damage(Hit());
    ASSERT_EQ(enemy.State(), c.stateAfterFirst);
    // Subscribed after the first hit, so that only the second one is counted.
    Listener listener(enemy);
    const int health = enemy.health;

    // The first hit takes 1 from a health of 3, which leaves 2. An amount of 5 would therefore
    // kill if it got through, so a leak would show in the health, the state and the counts.
    enemy.Damage(Hit(5));
    EXPECT_EQ(listener.counts, (Counts{0, 0, 1}));
    EXPECT_EQ(enemy.health, health);
    EXPECT_EQ(enemy.State(), c.stateAfterFirst);
}

INSTANTIATE_TEST_SUITE_P(Table, HarmlessHit,
                         ::testing::Values(HarmlessCase{"WhileInvulnerable", 3, 1.0f, EnemyState::DAMAGED},
                                           HarmlessCase{"AfterDeath", 1, 0.0f, EnemyState::DEAD}));

// ---- Death

TEST(EnemyDeath, RunsTheDeathMovementThenDiedThenDeadAndSwitchesTheHurtBoxAndItsStateOff) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    // The death movement and the Died handler write to the same journal, which is what makes their
    // order visible.
    Journal journal;
    Kinetra::EnemyHurtBox* hurtBox = nullptr;
    auto& enemy = MakeEnemy(engine, {0, 0}, [&](Host::GameObject& o, Kinetra::Enemy& e) {
        e.health = 2;
        o.AddComponent<ProbeDeath>().journal = &journal;
        o.AddComponent<Kinetra::PersistableObject>().guid = "enemy-1";
        hurtBox = &AddEnemyHurtBox(engine, o);
    });
    engine.Step(kEnemyFrame);
    // The handler reads the state while the event is being raised. "Died 2 in DEFAULT" shows that
    // DEAD is set only after the handlers have run, so a handler must not rely on State() to
    // recognise a death.
    auto died = enemy.Died.Subscribe([&](Host::Object*, const Kinetra::DamageInfoEventArgs& args) {
        journal.push_back("Died " + std::to_string(args.DamageInfo.Amount()) + " in " +
                          Kinetra::EnemyStateName(enemy.State()));
    });

    hurtBox->Damage(Hit(2)); // through the hurt box, as hit boxes do
    EXPECT_EQ(journal, (Journal{"M.DoDeath", "Died 2 in DEFAULT"}));
    EXPECT_EQ(enemy.State(), EnemyState::DEAD);
    EXPECT_FALSE(hurtBox->GetComponent<Host::Collider2D>()->Enabled());
    // The persisted record is checked here, not the object: under its guid the dead enemy is
    // stored as false.
    EXPECT_FALSE(Kinetra::PersistableObjectManager::Instance()->GetState("enemy-1", false).state);
    EXPECT_TRUE(enemy.IsInvulnerable());

    for (int i = 0; i < 5; ++i) engine.Step(kEnemyFrame);
    EXPECT_EQ(enemy.State(), EnemyState::DEAD) << "the frame never leaves DEAD";
    EXPECT_NE(engine.Find("Enemy"), nullptr) << "kept for its death movement";
}

TEST(EnemyDeath, WithoutADeathMovementTheEnemyIsRemovedAndWarnedAbout) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    // Set up before the enemy exists, so the warning is caught whether it comes at creation or in
    // the first frame.
    Host::LogCapture log;
    auto& enemy = MakeEnemy(engine, {0, 0});
    engine.Step(kEnemyFrame);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "Enemies should have a death movement attached. Use "
                                                      "EnemyMovement_Damage_PlayAnimationOnly if unsure."));
    enemy.Damage(Hit());
    // The removal is looked for after one more frame, not straight after the fatal hit.
    engine.Step(kEnemyFrame);
    EXPECT_EQ(engine.Find("Enemy"), nullptr);
}

// ---- The damaged state

struct DamagedCase {
    const char* name;
    float invulnerableTime;
    int damagedFrames; // frames after the hit that still read DAMAGED
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedState : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedState, EndsWhenTheInvulnerabilityRunsOutWithADecision) {
    const DamagedCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    Journal journal;
    ProbeAI* ai = nullptr;
    auto& enemy = MakeEnemy(engine, {0, 0}, [&](Host::GameObject& o, Kinetra::Enemy& e) {
        e.health = 5;
        e.invulnerableTime = c.invulnerableTime;
        o.AddComponent<ProbeDeath>().journal = &journal;
        ai = &o.AddComponent<ProbeAI>();
        // Long enough that the decider's own interval cannot come round during the test. The
        // second decision can then only come from the end of the damaged state.
        ai->decisionInterval = 100;
        ai->senses = true; // decides whenever the body asks
        ai->answer = EnemyState::PATROL;
    });
    engine.Step(kEnemyFrame);
    ASSERT_EQ(ai->decisions, 1) << "a fresh decider answers at once";
    enemy.Damage(Hit());
    EXPECT_EQ(journal, (Journal{"M.DoDamage"}));
    EXPECT_EQ(enemy.State(), EnemyState::DAMAGED);

    int frames = 0;
    // A frame counts only if the enemy is still DAMAGED after it, so leaving in the very next
    // frame gives 0. With 0.09 seconds and frames of 0.02, the frames ending at 0.02, 0.04, 0.06
    // and 0.08 count, and the one ending at 0.10 ends the state. The limit of 100 keeps a state
    // that never ends from hanging the test.
    while (enemy.State() == EnemyState::DAMAGED && frames < 100) {
        engine.Step(kEnemyFrame);
        if (enemy.State() == EnemyState::DAMAGED) ++frames;
    }
    EXPECT_EQ(frames, c.damagedFrames);
    EXPECT_EQ(ai->damagedCalls, c.damagedFrames) << "the decider hears each damaged frame";
    EXPECT_EQ(ai->decisions, 2) << "the end of the damaged state is decided at once";
    EXPECT_EQ(enemy.State(), EnemyState::PATROL);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedState,
                         ::testing::Values(DamagedCase{"NoInvulnerabilityEndsAtTheNextFrame", 0, 0},
                                           DamagedCase{"NinetyMillisecondsAreFourFramesOfTwenty", 0.09f, 4}));

TEST(EnemyDamaged, AttackFinishedAndSwitchDirectionLeaveADamagedOrDeadEnemyAlone) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    auto& enemy = MakeEnemy(engine, {0, 0}, [&](Host::GameObject& o, Kinetra::Enemy& e) {
        e.health = 2;
        e.invulnerableTime = 1;
        o.AddComponent<ProbeDeath>();
    });
    engine.Step(kEnemyFrame);
    enemy.Damage(Hit());
    enemy.AttackFinished();
    EXPECT_EQ(enemy.State(), EnemyState::DAMAGED);
    enemy.SwitchDirection();
    EXPECT_EQ(enemy.LastFacedDirection(), 1);
    // Ends the one second of invulnerability early, as the second hit would otherwise do no harm.
    // Health goes from 2 to 1 with the first hit and to 0 with this one, which leads to DEAD.
    enemy.MakeVulnerable();
    enemy.Damage(Hit());
    enemy.SwitchDirection();
    EXPECT_EQ(enemy.State(), EnemyState::DEAD);
    EXPECT_EQ(enemy.LastFacedDirection(), 1);
}

// ---- Which movement runs, and what animation handlers see

TEST(EnemyMovementChoice, TwoMovementsWithoutADistributorUseTheLaterOne) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    ProbeMovement *first = nullptr, *second = nullptr;
    auto& enemy = MakeEnemy(engine, {0, 0}, [&](Host::GameObject& o, Kinetra::Enemy&) {
        o.AddComponent<ProbeDeath>();
        first = &o.AddComponent<ProbeMovement>();
        second = &o.AddComponent<ProbeMovement>();
    });
    for (int i = 0; i < 3; ++i) engine.Step(kEnemyFrame);
    EXPECT_EQ(first->moves, 0);
    // The very first frame already moves, so three steps give three calls, all of them to the
    // movement added last.
    EXPECT_EQ(second->moves, 3);
    EXPECT_EQ(enemy.CurrentMovement(), second);
}

TEST(EnemyAnimation, AHandlerSeesTheNewStateInTheRecordAndTheOldOneOnTheEnemy) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    ProbeMovement* walk = nullptr;
    auto& enemy = MakeEnemy(engine, {0, 0}, [&](Host::GameObject& o, Kinetra::Enemy&) {
        o.AddComponent<ProbeDeath>();
        walk = &o.AddComponent<ProbeMovement>();
        walk->animation = Kinetra::AnimationState::WALK;
    });
    std::vector<std::string> seen;
    // The number before "from" comes from the event record and the one after it from the enemy,
    // whose own value is updated only once the handlers have run. A handler that wants the new
    // animation has to read args.State.
    auto sub = enemy.ChangeAnimationState.Subscribe([&](Host::Object*, const Kinetra::AnimationEventArgs& args) {
        seen.push_back(std::to_string(static_cast<int>(args.State)) + " from " +
                       std::to_string(static_cast<int>(enemy.AnimationState())));
    });
    engine.Step(kEnemyFrame);
    engine.Step(kEnemyFrame);
    EXPECT_EQ(seen, (std::vector<std::string>{"100 from 0"})) << "once, on the change";
    EXPECT_EQ(enemy.AnimationState(), Kinetra::AnimationState::WALK);
}

// ---- Motion primitives

TEST(EnemyMotion, TheVerticalSpeedStopsAtTerminalVelocityAndHealingHasNoCeiling) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    auto& enemy = MakeEnemy(engine, {0, 0}, [](Host::GameObject& o, Kinetra::Enemy&) { o.AddComponent<ProbeDeath>(); });
    engine.Step(kEnemyFrame);
    enemy.SetVelocityY(-100);
    enemy.SetVelocityX(-100);
    // Only the vertical part is limited: y is cut from -100 to -15 while x keeps its -100.
    EXPECT_EQ(enemy.Velocity(), (Host::Vector2{-100, -15}));
    enemy.AddVelocity(0, -5);
    // Adding keeps to the same limit, so -15 and -5 more stay at -15 and do not reach -20.
    EXPECT_EQ(enemy.Velocity().y, -15);
    enemy.Heal(4);
    // The enemy starts with a health of 1, and healing by 4 gives the plain sum.
    EXPECT_EQ(enemy.health, 5);
}

// ---- Falling

struct FallCase {
    const char* name;
    bool canFall;
    bool invulnerable;
    EnemyState expected;
    bool moved; // fell
};

void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }

class InTheAir : public ::testing::TestWithParam<FallCase> {};

// Dropping in position and being in the FALLING state are checked separately, because an
// invulnerable enemy does drop but keeps its DEFAULT state.
TEST_P(InTheAir, FallsOnlyWhenAbleAndVulnerable) {
    const FallCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    auto& enemy = MakeEnemy(engine, {0, 5}, [&](Host::GameObject& o, Kinetra::Enemy& e) {
        e.characterCanFall = c.canFall;
        o.AddComponent<ProbeDeath>();
        o.AddComponent<ProbeMovement>();
    });
    engine.Step(kEnemyFrame);
    // The first frame in the air can already have changed the state. Setting it back makes the
    // result depend on the five frames that follow, with the invulnerability in force.
    enemy.State(EnemyState::DEFAULT);
    // Outlasts the five frames, so it cannot run out halfway and let the state change.
    if (c.invulnerable) enemy.MakeInvulnerable(10);
    const float y = enemy.Transform().Position().y;
    for (int i = 0; i < 5; ++i) engine.Step(kEnemyFrame);
    EXPECT_EQ(enemy.State(), c.expected);
    EXPECT_EQ(enemy.Transform().Position().y < y, c.moved);
    // The FALL animation goes with the state, not with the movement: the invulnerable enemy sinks
    // without showing it.
    EXPECT_EQ(enemy.AnimationState() == Kinetra::AnimationState::FALL, c.expected == EnemyState::FALLING);
}

INSTANTIATE_TEST_SUITE_P(Table, InTheAir,
                         ::testing::Values(FallCase{"UnableToFall", false, false, EnemyState::DEFAULT, false},
                                           FallCase{"InvulnerableFallsButIsNotFalling", true, true, EnemyState::DEFAULT, true},
                                           FallCase{"AbleAndVulnerable", true, false, EnemyState::FALLING, true}));

// ---- Gravity

struct GravityCase {
    const char* name;
    bool characterInScene;
    // One frame of 0.02 seconds from rest gives -20 * 0.02 = -0.4 with the character's gravity and
    // -15 * 0.02 = -0.3 with the enemy's own.
    float expectedVy; // after one frame in the air
    bool warned;
};

void PrintTo(const GravityCase& c, std::ostream* os) { *os << c.name; }

class EnemyGravity : public ::testing::TestWithParam<GravityCase> {};

TEST_P(EnemyGravity, TheCharactersGravityWhenThereIsOneElseItsOwnWithAWarning) {
    const GravityCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    Host::LogCapture log;
    // Created before the enemy so that it is there whenever the enemy looks for one, and placed
    // far off so that the two do not touch.
    if (c.characterInScene) MakeCharacter(engine, {50, 50}); // its gravity is -20
    auto& enemy = MakeEnemy(engine, {0, 10}, [](Host::GameObject& o, Kinetra::Enemy& e) {
        e.characterCanFall = true;
        e.useCharacterGravity = true;
        o.AddComponent<ProbeDeath>();
    });
    engine.Step(kEnemyFrame);
    EXPECT_NEAR(enemy.Velocity().y, c.expectedVy, 1e-4);
    EXPECT_EQ(log.Contains(Host::LogLevel::Warning, "no Character was found in the scene"), c.warned);
}

INSTANTIATE_TEST_SUITE_P(Table, EnemyGravity,
                         ::testing::Values(GravityCase{"FromTheCharacter", true, -20 * kEnemyFrame, false},
                                           GravityCase{"NoCharacterUsesItsOwn", false, -15 * kEnemyFrame, true}));

// ---- Turning and reset

TEST(EnemyTurning, MirrorsTheChildCollidersButNotTheEnemyAndResetTurnsItBack) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    Kinetra::EnemyHurtBox* hurtBox = nullptr;
    auto& enemy = MakeEnemy(engine, {3, 0}, [&](Host::GameObject& o, Kinetra::Enemy& e) {
        e.switchCollidersOnDirectionChange = true;
        e.health = 5;
        // With this collider on the enemy itself, mirroring that included the enemy's own
        // transform would move it from x 3 to -3.
        o.AddComponent<Host::BoxCollider2D>(); // its own body collider
        o.AddComponent<ProbeDeath>();
        hurtBox = &AddEnemyHurtBox(engine, o);
        hurtBox->Transform().LocalPosition({0.5f, 0.2f, 0});
    });
    engine.Step(kEnemyFrame);
    enemy.SwitchDirection();
    EXPECT_EQ(enemy.LastFacedDirection(), -1);
    // Turning negates the child's local x, from 0.5 to -0.5, which puts the hurt box on the other
    // side of the enemy.
    EXPECT_EQ(hurtBox->Transform().LocalPosition().x, -0.5f);
    EXPECT_EQ(enemy.Transform().Position().x, 3) << "the enemy's own transform stays";

    // Everything that Reset restores is first moved off its starting value: the collider is off,
    // the state and velocity are changed, and the enemy still faces -1 from the turn. None of the
    // checks below could pass if Reset did nothing.
    hurtBox->GetComponent<Host::Collider2D>()->Enabled(false);
    enemy.State(EnemyState::ATTACKING);
    enemy.Velocity({2, -1});
    enemy.Reset();
    // No frame is stepped after Reset, so all of its effects have to be in place when it returns.
    EXPECT_EQ(enemy.State(), EnemyState::DEFAULT);
    EXPECT_EQ(enemy.Velocity(), (Host::Vector2{0, 0}));
    EXPECT_EQ(enemy.LastFacedDirection(), 1);
    EXPECT_EQ(hurtBox->Transform().LocalPosition().x, 0.5f);
    EXPECT_TRUE(hurtBox->GetComponent<Host::Collider2D>()->Enabled());
}

} // namespace
