// Deciders: how their interval and senses pick the enemy's state, what they see, how a shell
// hides and charges, and that a re-enabled decider hears damage again.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "framework/combat/character_hit_box.hpp"
#include "framework/enemies/enemy_ai_hide_on_damage.hpp"
#include "framework/enemies/enemy_ai_patrol.hpp"
#include "framework/enemies/enemy_ai_see.hpp"
#include "host/core/log.hpp"
#include "support/combat_fixture.hpp"
#include "support/enemy_fixture.hpp"

namespace {

using namespace TestSupport;
using Kinetra::EnemyState;

constexpr int kCharacterMask = 1 << kCombatLayer; // where the fighters' hurt boxes are

// Steps until the enemy leaves `state` (at most `limit` frames).
void StepWhile(Host::Engine& engine, const Kinetra::Enemy& enemy, EnemyState state, int limit = 100) {
    // Running out of the limit is silent, so callers check the state themselves afterwards. A
    // frame is 0.02 s, which makes the default limit 2 s of game time.
    for (int i = 0; i < limit && enemy.State() == state; ++i) engine.Step(kEnemyFrame);
}

// ---- The interval

enum class Kind { SeeAndShoot, PatrolToAttack };

struct IntervalCase {
    const char* name;
    Kind kind;
    float interval;
    EnemyState expected; // three frames after a character came into sight
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name in a
// failure instead of the struct's raw bytes.
void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }

class DecisionInterval : public ::testing::TestWithParam<IntervalCase> {};

// The two deciders use their interval in opposite ways. EnemyAI_SeeAndShoot looks for a target in
// the frames between its timer's firings, so an interval of zero leaves it no such frame.
// EnemyAI_PatrolToAttack looks only when its timer fires, so zero makes it look in each frame.
TEST_P(DecisionInterval, ATimerThatFiresEveryFrameNeverLetsTheDeciderSense) {
    const IntervalCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    // Parked far to the right, the fighter cannot be seen by the first decision and is moved into
    // view later.
    Fighter fighter = MakeFighter(engine, {50, 0});
    auto& enemy = MakeEnemy(engine, {0, 0.5f}, [&](Host::GameObject& o, Kinetra::Enemy&) {
        o.AddComponent<ProbeDeath>();
        if (c.kind == Kind::SeeAndShoot) {
            auto& ai = o.AddComponent<Kinetra::EnemyAI_SeeAndShoot>();
            // At an interval of 1 the timer fires in the first frame and not again during the next
            // three, which cover only 0.06 s. Those three frames are then free for sensing.
            ai.decisionInterval = c.interval;
            ai.sightLayers = kCharacterMask;
            ai.shootStateTime = 1;
        } else {
            auto& ai = o.AddComponent<Kinetra::EnemyAI_PatrolToAttack>();
            ai.decisionInterval = c.interval;
            ai.characterLayer = kCharacterMask;
            // The fighter moves to x 2.4 and its hurt box reaches 0.4 to the left, so its near
            // face is 2 units away, well within 4. Only the interval can then keep the enemy
            // patrolling.
            ai.enemyDistance = 4;
        }
    });
    engine.Step(kEnemyFrame); // the first decision, nobody in sight
    fighter.body.object->Transform().Position({2.4f, 0.8f, 0});
    for (int i = 0; i < 3; ++i) engine.Step(kEnemyFrame);
    EXPECT_EQ(enemy.State(), c.expected);
}

// Each decider runs at both intervals with the same fighter and the same frames, so a differing
// result within a pair comes from the interval alone.
INSTANTIATE_TEST_SUITE_P(
    Table, DecisionInterval,
    ::testing::Values(IntervalCase{"SeeAndShootAtZeroNeverShoots", Kind::SeeAndShoot, 0, EnemyState::DEFAULT},
                      IntervalCase{"SeeAndShootAtOneShootsOnSight", Kind::SeeAndShoot, 1, EnemyState::SHOOTING},
                      IntervalCase{"PatrolToAttackAtZeroDecidesEveryFrame", Kind::PatrolToAttack, 0, EnemyState::ATTACKING},
                      IntervalCase{"PatrolToAttackAtOneWaitsForItsTimer", Kind::PatrolToAttack, 1, EnemyState::PATROL}));

// ---- Charge and attack distances

struct DistanceCase {
    const char* name;
    float distance; // from the enemy to the near face of the character's hurt box
    EnemyState expected;
};

void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

class PatrolToChargeToAttack : public ::testing::TestWithParam<DistanceCase> {};

// No EnemyMovement_Charge sits beside the decider: it still picks the state.
TEST_P(PatrolToChargeToAttack, ChargesWithinChargeDistanceAndAttacksWithinAttackDistance) {
    const DistanceCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    // The hurt box extends 0.4 from its centre, so adding that puts its near face exactly
    // c.distance from the enemy at x 0. For the case of 3 the fighter stands at 3.4.
    MakeFighter(engine, {c.distance + 0.4f, 0});
    auto& enemy = MakeEnemy(engine, {0, 0.5f}, [&](Host::GameObject& o, Kinetra::Enemy&) {
        o.AddComponent<ProbeDeath>();
        auto& ai = o.AddComponent<Kinetra::EnemyAI_PatrolToChargeToAttack>();
        // The two distances split the line into three bands: up to 1 attacks, from there to 5
        // charges, and beyond 5 patrols. The cases 0.5, 3 and 6 fall one in each, and 0.5 also
        // shows that attacking wins where both distances are met.
        ai.chargeDistance = 5;
        ai.attackDistance = 1;
        ai.characterLayer = kCharacterMask;
    });
    // One frame is enough because the first decision falls in the first frame, whatever the
    // interval.
    engine.Step(kEnemyFrame);
    EXPECT_EQ(enemy.State(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PatrolToChargeToAttack,
                         ::testing::Values(DistanceCase{"ThreeUnitsCharges", 3, EnemyState::CHARGING},
                                           DistanceCase{"HalfAUnitAttacks", 0.5f, EnemyState::ATTACKING},
                                           DistanceCase{"SixUnitsPatrols", 6, EnemyState::PATROL}));

// ---- Turning to look

struct TurnCase {
    const char* name;
    // A percentage. The table uses only its two ends, 0 and 100, so the outcome does not depend on
    // a random draw.
    int changeSightDirection;
    std::vector<int> facings; // LastFacedDirection after each of four frames
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class SeeAndChargeTurning : public ::testing::TestWithParam<TurnCase> {};

TEST_P(SeeAndChargeTurning, TurnsAtADecisionByItsPercentage) {
    const TurnCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    // The scene has no character at all, so turning is the one thing the decider can do and the
    // state must stay DEFAULT.
    auto& enemy = MakeEnemy(engine, {0, 0.5f}, [&](Host::GameObject& o, Kinetra::Enemy&) {
        o.AddComponent<ProbeDeath>();
        auto& ai = o.AddComponent<Kinetra::EnemyAI_SeeAndCharge>();
        ai.changeSightDirection = c.changeSightDirection;
        ai.sightDistance = 5;
        ai.sightLayers = kCharacterMask;
    });
    std::vector<int> facings;
    // The facing is recorded after every frame, so a turn that is skipped or doubled shows up as a
    // difference in the list.
    for (int i = 0; i < 4; ++i) {
        engine.Step(kEnemyFrame);
        facings.push_back(enemy.LastFacedDirection());
    }
    EXPECT_EQ(facings, c.facings);
    EXPECT_EQ(enemy.State(), EnemyState::DEFAULT);
}

// An enemy starts out facing 1, so the leading -1 in the first case means it has already turned by
// the end of its first frame.
INSTANTIATE_TEST_SUITE_P(Table, SeeAndChargeTurning,
                         ::testing::Values(TurnCase{"AHundredTurnsEveryDecision", 100, {-1, 1, -1, 1}},
                                           TurnCase{"ZeroNeverTurns", 0, {1, 1, 1, 1}}));

// ---- Sensing circle

enum class InCircle { Nothing, PlainCollider, HurtBox };

struct SenseCase {
    const char* name;
    InCircle what;
    EnemyState expected;
    // False also for the plain collider: the enemy shoots at it, yet has no character to name as
    // its target.
    bool targetsTheCharacter;
};

void PrintTo(const SenseCase& c, std::ostream* os) { *os << c.name; }

class SenseAndShoot : public ::testing::TestWithParam<SenseCase> {};

TEST_P(SenseAndShoot, AnyColliderInTheCircleStartsShooting) {
    const SenseCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    Kinetra::Character* character = nullptr;
    // The box lies on the same layer as the hurt boxes, so the layer mask lets it through. What
    // sets it apart is that no character belongs to it.
    if (c.what == InCircle::PlainCollider) AddBox(engine, {0.5f, 0.5f}, {0.4f, 0.4f}, 0, kCombatLayer);
    if (c.what == InCircle::HurtBox) character = MakeFighter(engine, {0.3f, 0}).body.character;
    Kinetra::EnemyAI_SenseAndShoot* ai = nullptr;
    auto& enemy = MakeEnemy(engine, {0, 0.5f}, [&](Host::GameObject& o, Kinetra::Enemy&) {
        o.AddComponent<ProbeDeath>();
        ai = &o.AddComponent<Kinetra::EnemyAI_SenseAndShoot>();
        // Ten seconds keeps the timer from firing again during the test. The first frame is spent
        // on the decision and the second is left for sensing, which is why two steps are needed.
        ai->decisionInterval = 10;
        ai->sightDistance = 0; // the circle only
        ai->senseRadius = 1;
        ai->senseLayers = kCharacterMask;
        ai->shootStateTime = 1;
    });
    engine.Step(kEnemyFrame); // the timer's first decision
    engine.Step(kEnemyFrame); // sensed
    EXPECT_EQ(enemy.State(), c.expected);
    // Where no fighter was made, character is null too, so the expected target is null in both of
    // those cases.
    EXPECT_EQ(ai->CurrentTarget(), c.targetsTheCharacter ? character : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SenseAndShoot,
    ::testing::Values(SenseCase{"NothingNear", InCircle::Nothing, EnemyState::DEFAULT, false},
                      SenseCase{"AColliderThatNamesNoCharacter", InCircle::PlainCollider, EnemyState::SHOOTING, false},
                      SenseCase{"ACharactersHurtBox", InCircle::HurtBox, EnemyState::SHOOTING, true}));

TEST(SenseAndShootSetUp, BothRangesAtZeroAreReported) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    // The capture starts before the enemy is built, so it holds the error whether that is logged
    // while the components are added or in the first frame.
    Host::LogCapture log;
    MakeEnemy(engine, {0, 0}, [&](Host::GameObject& o, Kinetra::Enemy&) {
        o.AddComponent<ProbeDeath>();
        auto& ai = o.AddComponent<Kinetra::EnemyAI_SenseAndShoot>();
        ai.sightDistance = 0;
        ai.senseRadius = 0;
    });
    engine.Step(kEnemyFrame);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error,
                             "Both sense ranges are zero or smaller, enemy will not be able to sense anything."));
}

// ---- The shell

TEST(HideOnDamage, HidesHealingOnceChargesWhenHitWhileHidingAndHidesAgainWhenHitWhileCharging) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    // Too far off to touch the shell. The kicker is needed only as the character named in the
    // second hit.
    Fighter kicker = MakeFighter(engine, {50, 0});
    Kinetra::EnemyAI_HideOnDamage* ai = nullptr;
    Kinetra::CharacterHitBox* shell = nullptr;
    auto& enemy = MakeEnemy(engine, {0, 0.5f}, [&](Host::GameObject& o, Kinetra::Enemy& e) {
        e.health = 3;
        // Short enough to run out within five frames, so each later hit in this test finds the
        // enemy vulnerable again.
        e.invulnerableTime = 0.09f;
        o.AddComponent<ProbeDeath>();
        ai = &o.AddComponent<Kinetra::EnemyAI_HideOnDamage>();
        ai->decisionInterval = 10;
        // Half a second is 25 frames. The five frames stepped inside the first hide therefore end
        // long before the hide does.
        ai->hideStateTime = 0.5f;
        // The bonus arrives as the hide begins, not as it ends: the first check finds 3 - 1 + 2 =
        // 4 as soon as the state is HIDING.
        ai->addHealthAfterHide = 2;
        ai->useChargeState = true;
        AddEnemyHurtBox(engine, o);
        shell = &AddHitBox(engine, &o.Transform(), {0, 0.5f});
    });
    engine.Step(kEnemyFrame);
    ASSERT_EQ(enemy.State(), EnemyState::DEFAULT);

    enemy.Damage(Hit());
    StepWhile(engine, enemy, EnemyState::DAMAGED);
    EXPECT_EQ(enemy.State(), EnemyState::HIDING);
    EXPECT_EQ(enemy.health, 4) << "2 - 1 + 2";
    for (int i = 0; i < 5; ++i) engine.Step(kEnemyFrame);
    EXPECT_EQ(enemy.State(), EnemyState::HIDING);
    EXPECT_EQ(enemy.health, 4) << "healed once per hide";

    // Set by hand so that the check below can tell a flag cleared by the hit from one that was
    // never set.
    shell->hasHitCharacter = true; // the last charge's victim
    // This hit names its causer, unlike a plain Hit(), because the shell must take over that
    // character. The three checks that follow run before any frame is stepped, so the arming has
    // to happen inside the Damage call itself.
    enemy.Damage(Kinetra::DamageInfo(1, Kinetra::DamageType::PHYSICAL, {1, 0}, kicker.body.character));
    EXPECT_TRUE(shell->myCollider->Enabled()) << "armed";
    EXPECT_FALSE(shell->HasHit()) << "each charge can hurt again";
    EXPECT_EQ(shell->Character(), kicker.body.character) << "hurting on the kicker's behalf";
    StepWhile(engine, enemy, EnemyState::DAMAGED);
    EXPECT_EQ(enemy.State(), EnemyState::CHARGING);
    // Forty frames are 0.8 s, longer than the 0.5 s hide, so a hide timer still running would have
    // ended the charge by now.
    for (int i = 0; i < 40; ++i) engine.Step(kEnemyFrame);
    EXPECT_EQ(enemy.State(), EnemyState::CHARGING) << "until the next hit";
    // 4 - 1 = 3: starting a charge takes the damage and gives no bonus.
    EXPECT_EQ(enemy.health, 3);

    enemy.Damage(Hit());
    // Read before the next frame, while the timer still holds its full value. Any step would
    // already have counted some of it down, and the exact comparison would fail.
    EXPECT_EQ(ai->hideStateTimer, 0.5f) << "a full hide";
    EXPECT_FALSE(shell->myCollider->Enabled());
    StepWhile(engine, enemy, EnemyState::DAMAGED);
    EXPECT_EQ(enemy.State(), EnemyState::HIDING);
    // 3 - 1 + 2 = 4: a hide entered from a charge heals just as the first one did.
    EXPECT_EQ(enemy.health, 4);
    StepWhile(engine, enemy, EnemyState::HIDING);
    EXPECT_EQ(enemy.State(), EnemyState::DEFAULT);
}

// ---- Listening to damage follows the enabled flag

enum class Hider { HideOnDamage, SeeAndShootWithHide };

struct ListenCase {
    const char* name;
    Hider kind;
};

void PrintTo(const ListenCase& c, std::ostream* os) { *os << c.name; }

class HidingDecider : public ::testing::TestWithParam<ListenCase> {};

TEST_P(HidingDecider, IgnoresDamageWhileDisabledAndHearsItAgainOnceReEnabled) {
    const ListenCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    Kinetra::EnemyAI* ai = nullptr;
    // Each of the two deciders has its own hideStateTimer, which EnemyAI is not relied on to
    // offer, so a closure reads the right one. It holds a reference to the component and is valid
    // only while the enemy exists.
    std::function<float()> hideTimer;
    auto& enemy = MakeEnemy(engine, {0, 0.5f}, [&](Host::GameObject& o, Kinetra::Enemy& e) {
        // Enough health to survive both one-point hits, so death cannot interfere with the second.
        e.health = 10;
        o.AddComponent<ProbeDeath>();
        if (c.kind == Hider::HideOnDamage) {
            auto& h = o.AddComponent<Kinetra::EnemyAI_HideOnDamage>();
            hideTimer = [&h] { return h.hideStateTimer; };
            ai = &h;
        } else {
            auto& h = o.AddComponent<Kinetra::EnemyAI_SeeAndShootWithHide>();
            hideTimer = [&h] { return h.hideStateTimer; };
            ai = &h;
        }
    });
    // One frame runs with the decider enabled first, so disabling it has to end listening that had
    // already begun.
    engine.Step(kEnemyFrame);
    ai->Enabled(false);
    enemy.Damage(Hit());
    EXPECT_EQ(hideTimer(), 0) << "not listening";
    // The first hit may leave the enemy invulnerable, and a second that is ignored for that reason
    // would look the same as a decider that does not listen.
    enemy.MakeVulnerable();
    ai->Enabled(true);
    enemy.Damage(Hit());
    // 5 is the hide time a decider has when the test sets none, and the timer is read before any
    // frame can shorten it.
    EXPECT_EQ(hideTimer(), 5) << "listening again";
}

INSTANTIATE_TEST_SUITE_P(Table, HidingDecider,
                         ::testing::Values(ListenCase{"HideOnDamage", Hider::HideOnDamage},
                                           ListenCase{"SeeAndShootWithHide", Hider::SeeAndShootWithHide}));

} // namespace
