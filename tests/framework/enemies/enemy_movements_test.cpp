// Enemy movements: how the distributor hands control between the movements of its table, the
// fixed paths of the patrol and the flyer, and the play-animation-only movement's completion.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "framework/enemies/enemy_movement_distributor.hpp"
#include "framework/enemies/enemy_movement_patrol.hpp"
#include "framework/enemies/enemy_movement_play_animation_only.hpp"
#include "host/anim/animator.hpp"
#include "host/core/log.hpp"
#include "support/animated_character.hpp"
#include "support/enemy_fixture.hpp"

namespace {

using namespace TestSupport;
using Kinetra::EnemyState;

// An enemy whose distributor maps each row's state to a probe named by its letter; the decider
// answers `state`.
struct DistributedEnemy {
    Kinetra::Enemy* enemy = nullptr;
    Kinetra::EnemyMovement_Distributor* distributor = nullptr;
    ProbeAI* ai = nullptr;
    // Indexed by letter: 'A' is at 0, 'B' at 1 and so on.
    std::vector<ProbeMovement*> probes;
    Journal journal;
};

struct Row {
    EnemyState state;
    char probe; // 'A', 'B', ...
};

// `dist` must outlive the scene's frames: the probes write into its journal.
void MakeDistributed(Host::Engine& engine, DistributedEnemy& dist, const std::vector<Row>& rows) {
    dist.enemy = &MakeEnemy(engine, {0, 0}, [&](Host::GameObject& o, Kinetra::Enemy&) {
        o.AddComponent<ProbeDeath>();
        dist.ai = &o.AddComponent<ProbeAI>();
        dist.distributor = &o.AddComponent<Kinetra::EnemyMovement_Distributor>();
        for (const Row& row : rows) {
            // The letter gives the index, so rows with the same letter share one probe. The loop
            // below also creates any skipped letters: a first row with 'C' would add A, B and C,
            // keeping index and name in step.
            const size_t i = static_cast<size_t>(row.probe - 'A');
            while (dist.probes.size() <= i) {
                auto& p = o.AddComponent<ProbeMovement>();
                p.name = std::string(1, static_cast<char>('A' + dist.probes.size()));
                // The probe keeps this address, so the DistributedEnemy must not be copied or
                // moved elsewhere once it has been filled.
                p.journal = &dist.journal;
                dist.probes.push_back(&p);
            }
            // Rows go in exactly in the order given. That order matters: movement tries the rows
            // of a state from the first on, while damage, death and hits go to the last.
            dist.distributor->statesToMovements.push_back({row.state, Host::Ref<Kinetra::EnemyMovement>(dist.probes[i])});
        }
    });
}

// ---- The chain of rows for one state

struct ChainCase {
    const char* name;
    bool aAnswers; // what A's DoMove answers
    Journal frame; // what one frame asks
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class DistributorChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(DistributorChain, TheSecondRowRunsOnlyWhenTheFirstAnswersFalse) {
    const ChainCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    Host::LogCapture log;
    DistributedEnemy d;
    MakeDistributed(engine, d, {{EnemyState::DEFAULT, 'A'}, {EnemyState::DEFAULT, 'B'}});
    d.probes[0]->answer = c.aAnswers;
    // The first frame includes the initial handover, which differs from the later ones, so its
    // journal is cleared before anything is compared.
    engine.Step(kEnemyFrame);
    EXPECT_EQ(log.Count("You have more than one move assigned to the ANY state, only the first will be used."), 1);
    d.journal.clear();
    engine.Step(kEnemyFrame);
    EXPECT_EQ(d.journal, c.frame);
    d.journal.clear();
    engine.Step(kEnemyFrame);
    EXPECT_EQ(d.journal, c.frame) << "the same every frame";
}

// When A answers false, B ends each frame as the current movement. The next frame starts at the
// first row again, so control goes back from B to A, A refuses, and B gets it once more: six
// entries in place of one.
INSTANTIATE_TEST_SUITE_P(
    Table, DistributorChain,
    ::testing::Values(ChainCase{"AAnswersTrue", true, {"A.DoMove"}},
                      ChainCase{"AAnswersFalse", false,
                                {"B.LosingControl", "A.GainingControl", "A.DoMove", "A.LosingControl",
                                 "B.GainingControl", "B.DoMove"}}));

TEST(Distributor, AMovementThatWillNotLetGoHoldsTheEnemyStillUntilItDoes) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    DistributedEnemy d;
    MakeDistributed(engine, d, {{EnemyState::DEFAULT, 'A'}, {EnemyState::PATROL, 'B'}});
    // Lets A take control first, since only a current movement can refuse to let go.
    engine.Step(kEnemyFrame);
    d.probes[0]->holdOn = true;
    // The decider needs both settings: the state to answer, and senses on for the answer to be
    // taken up.
    d.ai->answer = EnemyState::PATROL;
    d.ai->senses = true;
    d.journal.clear();
    engine.Step(kEnemyFrame);
    engine.Step(kEnemyFrame);
    // One entry per frame: the distributor asks A again in each frame, and until A agrees it calls
    // DoMove on neither probe.
    EXPECT_EQ(d.journal, (Journal{"A.LosingControl", "A.LosingControl"})) << "nothing moves";
    d.probes[0]->holdOn = false;
    d.journal.clear();
    engine.Step(kEnemyFrame);
    EXPECT_EQ(d.journal, (Journal{"A.LosingControl", "B.GainingControl", "B.DoMove"}));
    // The enemy reports the probe that is running, not the distributor that chose it.
    EXPECT_EQ(d.enemy->CurrentMovement(), d.probes[1]);
}

TEST(Distributor, AStateWithoutARowStandsStillAndNoDefaultRowIsReported) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    Host::LogCapture log;
    DistributedEnemy d;
    MakeDistributed(engine, d, {{EnemyState::PATROL, 'A'}});
    engine.Step(kEnemyFrame);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "You must have a move assigned to the DEFAULT enemy state"));
    // The enemy is in DEFAULT, which has no row. The PATROL row is not used as a substitute, so A
    // stays untouched.
    EXPECT_EQ(d.journal, Journal{}) << "no movement to hand over from, none to run";
    d.ai->answer = EnemyState::PATROL;
    d.ai->senses = true;
    engine.Step(kEnemyFrame);
    // Nothing was in control before, so the list opens with A gaining control and no probe is
    // asked to lose it.
    EXPECT_EQ(d.journal, (Journal{"A.GainingControl", "A.DoMove"}));
}

// ---- Damage, death and hits go to the last row of their state

struct PassCase {
    const char* name;
    EnemyState rowState;
    Journal expected;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class DistributorPassThrough : public ::testing::TestWithParam<PassCase> {};

TEST_P(DistributorPassThrough, TheLastRowOfTheStateBecomesCurrentAndTakesTheCall) {
    const PassCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    DistributedEnemy d;
    // A is the current movement after one frame. B and C share the state under test, so a call
    // that reaches B would show that the first row was taken instead of the last.
    MakeDistributed(engine, d, {{EnemyState::DEFAULT, 'A'}, {c.rowState, 'B'}, {c.rowState, 'C'}});
    engine.Step(kEnemyFrame);
    d.journal.clear();
    // The three calls run in a row on purpose, because each one starts from the movement the one
    // before left current. None of them steps a frame.
    d.distributor->DoDamage(Hit());
    d.distributor->DoDeath(Hit());
    d.distributor->HitCharacter(nullptr, Hit());
    // The list holds no LosingControl or GainingControl: on this path the current movement is
    // switched without the handover that a frame performs.
    EXPECT_EQ(d.journal, c.expected);
    EXPECT_EQ(d.distributor->CurrentMovement(), d.probes[2]);
}

// In the Dead case DoDamage finds no DAMAGED row and stays with A, DoDeath switches to C, and
// HitCharacter, finding no HITTING row, stays with C. In Hitting the switch comes only at the last
// call.
INSTANTIATE_TEST_SUITE_P(
    Table, DistributorPassThrough,
    ::testing::Values(PassCase{"Damaged", EnemyState::DAMAGED, {"C.DoDamage", "C.DoDeath", "C.HitCharacter"}},
                      PassCase{"Dead", EnemyState::DEAD, {"A.DoDamage", "C.DoDeath", "C.HitCharacter"}},
                      PassCase{"Hitting", EnemyState::HITTING, {"A.DoDamage", "A.DoDeath", "C.HitCharacter"}}));

// ---- Patrol

TEST(Patrol, WalksToItsRightLimitExactlyTurnsAndWalksToItsLeftLimit) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    Kinetra::EnemyMovement_Patrol* patrol = nullptr;
    auto& enemy = MakeEnemy(engine, {0, 0}, [&](Host::GameObject& o, Kinetra::Enemy&) {
        o.AddComponent<ProbeDeath>();
        patrol = &o.AddComponent<Kinetra::EnemyMovement_Patrol>();
        // Offsets are distances from where the enemy starts. From x 0 the limits are 2 on the
        // right and -1 on the left.
        patrol->rightOffset = 2;
        patrol->leftOffset = 1;
        // 0.03 units per frame do not divide the 2 units to the right limit evenly (66.7 frames),
        // so the exact comparison below passes only if the last step is cut short at the limit.
        patrol->speed = 1.5f;
    });
    float highest = 0, lowest = 0;
    std::vector<int> facings;
    // 300 frames cover about 9 units: 2 to the right, 3 back to the left limit, 3 to the right
    // again, and then the start of another leg to the left.
    for (int i = 0; i < 300; ++i) {
        engine.Step(kEnemyFrame);
        const float x = enemy.Transform().Position().x;
        highest = std::max(highest, x);
        lowest = std::min(lowest, x);
        if (facings.empty() || facings.back() != enemy.LastFacedDirection()) facings.push_back(enemy.LastFacedDirection());
    }
    EXPECT_EQ(highest, 2.0f);
    EXPECT_EQ(lowest, -1.0f);
    // Only the first three facings count, because the walk goes on to a further turn. Taking
    // begin() + 3 relies on at least three having been recorded.
    EXPECT_EQ((std::vector<int>(facings.begin(), facings.begin() + 3)), (std::vector<int>{1, -1, 1}));
    EXPECT_EQ(enemy.AnimationState(), Kinetra::AnimationState::WALK);
}

struct SlopeWalkCase {
    const char* name;
    float slope, speed;
    float expectedX; // after one second
    int facing;
};

void PrintTo(const SlopeWalkCase& c, std::ostream* os) { *os << c.name; }

class PatrolPace : public ::testing::TestWithParam<SlopeWalkCase> {};

TEST_P(PatrolPace, CoversTheCosineOfTheSlopePerSecond) {
    const SlopeWalkCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    Kinetra::EnemyMovement_Patrol* patrol = nullptr;
    auto& enemy = MakeEnemy(engine, {0, 0}, [&](Host::GameObject& o, Kinetra::Enemy&) {
        o.AddComponent<ProbeDeath>();
        patrol = &o.AddComponent<Kinetra::EnemyMovement_Patrol>();
        // Ten units either way keep the limits out of reach, so no turn disturbs the distance
        // measured.
        patrol->rightOffset = 10;
        patrol->leftOffset = 10;
        patrol->speed = c.speed;
    });
    enemy.SlopeTargetRotation(c.slope); // no feet: kept as set
    // 50 frames of 0.02 s make the one second that expectedX is given for.
    for (int i = 0; i < 50; ++i) engine.Step(kEnemyFrame);
    EXPECT_NEAR(enemy.Transform().Position().x, c.expectedX, 1e-4);
    // The facing follows the sign of the speed, and a speed of zero gives 0, neither left nor
    // right.
    EXPECT_EQ(patrol->FacingDirection(), c.facing);
    EXPECT_EQ(enemy.FacingDirection(), c.facing);
}

// The distance is speed times the cosine of the slope: at sixty degrees 1 * 0.5 = 0.5. A negative
// speed walks left from the start without any turn at a limit.
INSTANTIATE_TEST_SUITE_P(Table, PatrolPace,
                         ::testing::Values(SlopeWalkCase{"Flat", 0, 1, 1, 1}, SlopeWalkCase{"SixtyDegrees", 60, 1, 0.5f, 1},
                                           SlopeWalkCase{"Leftward", 0, -1, -1, -1},
                                           SlopeWalkCase{"SpeedZeroStandsFacingNowhere", 0, 0, 0, 0}));

// ---- Fly

TEST(Fly, RefusesAStateItCannotFlyInEveryFrameWithoutMoving) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    Host::LogCapture log;
    ProbeAI* ai = nullptr;
    auto& enemy = MakeEnemy(engine, {0, 0}, [&](Host::GameObject& o, Kinetra::Enemy&) {
        o.AddComponent<ProbeDeath>();
        ai = &o.AddComponent<ProbeAI>();
        ai->answer = EnemyState::CHARGING;
        auto& fly = o.AddComponent<Kinetra::EnemyMovement_FlyUpAndDown>();
        fly.topOffset = fly.bottomOffset = 1;
        fly.speed = 1;
    });
    for (int i = 0; i < 3; ++i) engine.Step(kEnemyFrame);
    // Three frames give three messages: the refusal is logged each time and not only once.
    EXPECT_EQ(log.Count("The Fly movement cant handle the state: CHARGING"), 3);
    EXPECT_EQ(enemy.Transform().Position().y, 0);

    ai->answer = EnemyState::FLYING;
    ai->senses = true;
    // At 0.02 units per frame, 50 frames reach the top and the other 25 sink to 0.5. If one frame
    // goes to turning at the top, only 24 sink and the height is 0.52. The check expects 0.51 with
    // a tolerance that takes in both.
    for (int i = 0; i < 75; ++i) engine.Step(kEnemyFrame); // 1.5 s at 1 unit/s: up 1, then down 0.5
    // a step that lands exactly on the top turns in the next frame, without moving
    EXPECT_NEAR(enemy.Transform().Position().y, 0.51f, 0.0101f);
    // For a flyer the facing tells the vertical direction, so -1 means down.
    EXPECT_EQ(enemy.FacingDirection(), -1) << "sinking";
    EXPECT_EQ(enemy.AnimationState(), Kinetra::AnimationState::FLY);
}

// ---- Play animation only

class PlayAnimationOnly : public AnimatedCharacterTest {};

TEST_F(PlayAnimationOnly, ReportsTheWorkDoneOnceTheMappedAnimationHasPlayedThrough) {
    Host::Engine& engine = Engine();
    Host::LogCapture log;
    Host::Animator* animator = nullptr;
    Kinetra::EnemyMovement_PlayAnimationOnly* play = nullptr;
    // CountingEnemy counts the completions reported to it, which is how the test learns that the
    // movement has called its work done.
    auto& enemy = MakeEnemy<CountingEnemy>(engine, {0, 0}, [&](Host::GameObject& o, CountingEnemy&) {
        o.AddComponent<ProbeDeath>();
        play = &o.AddComponent<Kinetra::EnemyMovement_PlayAnimationOnly>();
        // DEFAULT is listed twice on purpose, with WALK first and FALL last, so the checks can
        // tell which of the two is used.
        play->animations = {{EnemyState::DEFAULT, Kinetra::AnimationState::WALK},
                            {EnemyState::ATTACKING, Kinetra::AnimationState::JUMP},
                            {EnemyState::DEFAULT, Kinetra::AnimationState::FALL}};
        play->sendMoveComplete = true;
        animator = &AddAnimatedSprite(o); // WALK: two frames of 0.1 s
    });
    engine.Step(kEnemyFrame);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "DEFAULT")) << "mapped twice: reported";
    EXPECT_EQ(enemy.AnimationState(), Kinetra::AnimationState::WALK) << "the first mapping stands";
    animator->Play("WALK");
    int frames = 0;
    // The limit of 100 frames makes a completion that never comes a failed check instead of an
    // endless loop.
    while (enemy.completions == 0 && frames < 100) {
        engine.Step(kEnemyFrame);
        ++frames;
    }
    EXPECT_GE(animator->NormalizedTime(), 1.0f);
    // Two images of 0.1 s take 0.2 s, or ten frames. The tolerance allows two frames either way
    // for where the start and the end fall within a frame.
    EXPECT_NEAR(frames * kEnemyFrame, 0.2f, 2 * kEnemyFrame);
    engine.Step(kEnemyFrame);
    EXPECT_EQ(enemy.completions, 2) << "every frame while it holds";

    enemy.State(EnemyState::PATROL); // not mapped
    // A state with no entry in the list gives NONE, and DoMove then answers false, the answer on
    // which a distributor goes on to its next row.
    EXPECT_EQ(play->AnimationState(), Kinetra::AnimationState::NONE);
    EXPECT_FALSE(play->DoMove());
}

} // namespace
