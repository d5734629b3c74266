// World 3 (levels 9 to 12, the cave) played to the flag by the program itself, headless, with
// the committed finish scripts; the same scripts replayed in process with every press moved
// three frames earlier and later, and on twenty seeds; and what each level asks of the player
// that world 1 does not, looked at while its script plays.
#include "support/end_to_end.hpp"
#include "support/finish_runs.hpp"
#include "support/replay.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/play/camera/camera_script.hpp"
#include "game/play/enemies/boss.hpp"
#include "game/play/enemies/enemy_path.hpp"
#include "game/play/hazards/inaminate_fire.hpp"
#include "game/play/hazards/inaminate_rock.hpp"
#include "game/play/platforms/rotate.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "host/physics/collider2d.hpp"

namespace {

// The finish scripts of world 3, with the frames each run gets (the win popup comes 3 s after
// the flag, 7 s at the world's end).
constexpr EndToEnd::ScriptRun kWorld3Finishes[] = {
    {"Stage6", 9, "stage6_finish.txt", 4620},
    {"Stage7", 10, "stage7_finish.txt", 4800},
    {"Stage8", 11, "stage8_finish.txt", 5000},
    {"Stage9", 12, "stage9_finish.txt", 4650},
};

// What a finished run stored besides the level: the items taken on the way and the score.
const EndToEnd::StoredFinish kFinishes[] = {
    // The axe from its egg; the skateboard taken and lost to the rock after it (stored 0 again).
    {kWorld3Finishes[0], {{GameSharedPref::kStoneAxe, 1}, {GameSharedPref::kSkateBoard, 0}, {GameSharedPref::kScore, 2000}}},
    // The fireball from its hidden egg (it breaks the rock and both boulders); the fairy's 50
    // for the coyote, the walkers, frogs and snails downed, the fruit.
    {kWorld3Finishes[1], {{GameSharedPref::kFireBall, 1}, {GameSharedPref::kScore, 2350}}},
    // The extra-life doll's life (11), the control pad from its egg, the axe.
    {kWorld3Finishes[2], {{GameSharedPref::kLife, 11}, {GameSharedPref::kControlPad, 1}, {GameSharedPref::kStoneAxe, 1},
                          {GameSharedPref::kScore, 2900}}},
    // The axe from its egg, carried to the boss; the boss gives no points.
    {kWorld3Finishes[3], {{GameSharedPref::kStoneAxe, 1}, {GameSharedPref::kScore, 1700}}},
};

class World3Finish : public EndToEnd::RunTest, public testing::WithParamInterface<EndToEnd::StoredFinish> {};

TEST_P(World3Finish, ThePlayedScriptReachesTheFlagWithoutALostLife) { ExpectFinished(GetParam()); }

INSTANTIATE_TEST_SUITE_P(World3, World3Finish, testing::ValuesIn(kFinishes), EndToEnd::StoredFinishName);

// Every finish script moved 3 frames earlier and 3 later still wins, in process on seed 1.
class World3Shifted : public testing::TestWithParam<EndToEnd::ScriptRun> {};

TEST_P(World3Shifted, StillReachesTheFlagWithoutADeath) {
    EXPECT_EQ(EndToEnd::FinishFaultOf(GetParam(), 1), "") << testing::PrintToString(GetParam());
}

INSTANTIATE_TEST_SUITE_P(World3, World3Shifted,
                         testing::ValuesIn(EndToEnd::ShiftedRuns(kWorld3Finishes, {-3, 3})),
                         EndToEnd::ShiftedRunName);

// Random pass times and the boss's burst take the seed: no seed may decide a run.
class World3Seeds : public testing::TestWithParam<EndToEnd::SeedRange> {};

TEST_P(World3Seeds, ReachTheFlagWithoutADeath) {
    const EndToEnd::SeedRange& seeds = GetParam();
    EXPECT_THAT(EndToEnd::SeedsThatDoNotFinish(seeds.run, seeds.first, seeds.last), testing::IsEmpty())
        << testing::PrintToString(seeds);
}

INSTANTIATE_TEST_SUITE_P(World3, World3Seeds, testing::ValuesIn(EndToEnd::SeedRanges(kWorld3Finishes, 1, 20, 10)),
                         EndToEnd::SeedRangeName);

using World3Death = EndToEnd::RunTest;

TEST_F(World3Death, RunningIntoStage6sFirstGapCostsALife) { ExpectDied(9, "stage6_fall.txt", 700); }

// Where along the level the first frame came at which `holds` was true, frame by frame from
// the replay's current frame to `last`; -1 (and x -1) when it never did.
template <class Holds>
std::pair<int, float> FirstFrame(EndToEnd::Replay& replay, int last, Holds holds) {
    for (int frame = replay.Played() + 1; frame <= last; ++frame) {
        replay.StepTo(frame);
        if (holds()) return {frame, replay.Hero()->Transform().Position().x};
    }
    return {-1, -1.0f};
}

int Rocks(Host::Engine& engine) { return static_cast<int>(engine.FindObjectsOfType<InaminateRock>().size()); }

TEST(World3Stage6, TheSkateboardTakesTheRocksHitAndTheRunGoesOn) {
    Host::Log::EchoToStderr(false);
    EndToEnd::Replay replay(kWorld3Finishes[0], 1);
    ASSERT_TRUE(replay.Loaded()) << replay.Error();
    Torvik* hero = replay.Hero();
    ASSERT_NE(hero, nullptr);
    const int rocks = Rocks(replay.GetEngine()); // the rocks at x 40 and 112
    auto [boarded, boardedAt] = FirstFrame(replay, 2600, [&] { return hero->IsSkateBoard(); });
    ASSERT_GT(boarded, 0) << "the skateboard was never taken";
    EXPECT_NEAR(boardedAt, 106, 3); // at its egg (x 104), past the lake
    EXPECT_EQ(replay.Stored(GameSharedPref::kSkateBoard), 1);
    auto [lost, lostAt] = FirstFrame(replay, 2600, [&] { return !hero->IsSkateBoard(); });
    ASSERT_GT(lost, 0) << "the board was never lost";
    EXPECT_NEAR(lostAt, 111.5, 1.5); // at the rock
    EXPECT_EQ(Rocks(replay.GetEngine()), rocks - 1) << "the board's hit breaks the rock";
    EXPECT_EQ(replay.Stored(GameSharedPref::kSkateBoard), 0);
    EXPECT_FALSE(hero->IsDeath());
    replay.PlayToEnd();
    Host::Log::EchoToStderr(true);
    EXPECT_EQ(replay.FinishFault(), "");
}

// Stage6's fire on a spinning arm before the flag: it turns by the spinner's `speed` every 1/60 s
// of game time, its collider with it, sweeping the ground in front of the standing hero; he
// walks under it as it rises and reaches the flag unhurt.
TEST(World3Stage6, TheSpinningFireTurnsAndTheHeroWalksUnderItUnhurt) {
    Host::Log::EchoToStderr(false);
    EndToEnd::Replay replay(kWorld3Finishes[0], 1);
    ASSERT_TRUE(replay.Loaded()) << replay.Error();
    Host::Engine& engine = replay.GetEngine();
    Torvik* hero = replay.Hero();
    ASSERT_NE(hero, nullptr);
    Rotate* spinner = engine.FindObjectOfType<Rotate>();
    ASSERT_NE(spinner, nullptr);
    const InaminateFire* fire = nullptr;
    for (const InaminateFire* f : engine.FindObjectsOfType<InaminateFire>())
        if (f->Transform().Parent() == &spinner->Transform()) fire = f;
    ASSERT_NE(fire, nullptr) << "no fire rides the spinner's arm";
    const Host::Vector2 pivot = spinner->Transform().Position().XY();
    EXPECT_NEAR(pivot.x, 218.5, 1e-4);
    EXPECT_NEAR(pivot.y, 4.5, 1e-4);
    EXPECT_EQ(spinner->speed, 2);
    const auto* box = fire->GameObject().GetComponent<Host::BoxCollider2D>();
    ASSERT_NE(box, nullptr);

    // The angle, frame after frame across the script: down by `speed` per tick of game time,
    // and the fire's collider two cells out along the arm.
    replay.StepTo(100);
    const double t0 = engine.Time();
    const float z0 = spinner->rotation.z;
    int wrongTurns = 0, offArm = 0;
    for (int frame = 101; frame <= 4188; ++frame) {
        replay.StepTo(frame);
        const long ticks = std::lround((engine.Time() - t0) * 60);
        if (spinner->rotation.z != z0 - spinner->speed * static_cast<float>(ticks)) ++wrongTurns;
        const float a = spinner->Transform().Rotation() * Host::Mathf::Deg2Rad;
        const Host::Vector2 want = pivot + Host::Vector2{std::cos(a), std::sin(a)} * 2.0f;
        const Host::Vector2 centre = box->Bounds().Center();
        if (std::abs(centre.x - want.x) > 1e-3f || std::abs(centre.y - want.y) > 1e-3f) ++offArm;
    }
    EXPECT_EQ(wrongTurns, 0);
    EXPECT_EQ(offArm, 0);
    EXPECT_NEAR(spinner->Transform().LocalRotation(), Host::Mathf::Repeat360(spinner->rotation.z), 1e-2);

    // Standing at its edge, the hero sees it come down and sweep the ground right in front of him.
    const float standAt = hero->Transform().Position().x;
    EXPECT_NEAR(standAt, 213.5, 0.5);
    bool sweptTheGround = false;
    for (int frame = 4189; frame <= 4288; ++frame) {
        replay.StepTo(frame);
        const Host::Bounds2D b = box->Bounds();
        if (b.min.y < 3.2f && b.min.x < standAt + 4) sweptTheGround = true;
        EXPECT_FALSE(hero->IsHurt()) << "frame " << frame;
    }
    EXPECT_TRUE(sweptTheGround) << "the fire never came down to the hero's height while he waited";

    // Walking on, he passes under it without a hurt and reaches the flag.
    for (int frame = 4289; frame <= 4420 && !replay.Won(); ++frame) {
        replay.StepTo(frame);
        ASSERT_FALSE(hero->IsHurt() || hero->IsDeath()) << "frame " << frame << ", x " << hero->Transform().Position().x;
    }
    EXPECT_GT(hero->Transform().Position().x, pivot.x + 2.5f) << "past the arm's reach";
    replay.PlayToEnd();
    Host::Log::EchoToStderr(true);
    EXPECT_EQ(replay.FinishFault(), "");
}

// The world's boss is stronger and quicker than world 1's (5 hits, a stone every 3 s); the
// script's axes burst it before the flag. On the way the last rock hurts the hero.
TEST(World3Stage9, TheAxesBurstTheNineHitBossBeforeTheFlag) {
    Host::Log::EchoToStderr(false);
    EndToEnd::Replay replay(kWorld3Finishes[3], 1);
    ASSERT_TRUE(replay.Loaded()) << replay.Error();
    Torvik* hero = replay.Hero();
    ASSERT_NE(hero, nullptr);
    replay.StepTo(3000); // past the first rock's jump, before the last rock (x 178)
    auto [hurt, hurtAt] = FirstFrame(replay, 3600, [&] { return hero->IsHurt(); });
    ASSERT_GT(hurt, 0) << "the last rock did not hurt the hero";
    EXPECT_NEAR(hurtAt, 177.8, 1.5);
    replay.StepTo(3560); // the hero has passed the boss's area, before his axes reach it
    const Boss* boss = replay.GetEngine().FindObjectOfType<Boss>();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->Hp, 9);
    EXPECT_EQ(boss->fireRate, 2);
    EXPECT_EQ(replay.BossPieces(), 0);
    replay.StepTo(3960); // the script walks on
    EXPECT_EQ(replay.GetEngine().FindObjectOfType<Boss>(), nullptr);
    EXPECT_EQ(replay.BossPieces(), Boss::kPieces);
    EXPECT_FALSE(replay.Won()) << "the flag is behind the boss";
    replay.PlayToEnd();
    Host::Log::EchoToStderr(true);
    EXPECT_EQ(replay.FinishFault(), "");
}

// Stage8's camera: the ChangePath areas at the ledge's ends put it on the ledge's higher path
// (2) and back (0), the sky passage on the sky walk's (1), the walk's end back on the ground's.
TEST(World3Stage8, TheCameraTakesTheLedgesPathAndTheSkyWalksAndComesBack) {
    struct Moment {
        int frame;
        const char* where;
        int path;
    };
    const Moment moments[] = {
        {900, "on the ground before the ledge", 0},  {1260, "on the ledge", 2},
        {1900, "past the ledge", 0},                 {2600, "on the sky walk", 1},
        {3400, "back on the ground", 0},
    };
    Host::Log::EchoToStderr(false);
    EndToEnd::Replay replay(kWorld3Finishes[2], 1);
    ASSERT_TRUE(replay.Loaded()) << replay.Error();
    for (const Moment& moment : moments) {
        replay.StepTo(moment.frame);
        const CameraPath::CameraScript* camera = CameraPath::CameraScript::Main();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->actualPathIndex, moment.path) << moment.where << " (frame " << moment.frame << ")";
    }
    Host::Log::EchoToStderr(true);
}

// The pass time the EnemyLevelController gave each of Stage8's flyers on `seed`, by kind.
std::map<std::string, float> PassTimes(uint64_t seed) {
    EndToEnd::Replay replay(kWorld3Finishes[2], seed);
    replay.StepTo(60); // the controller draws them 0.2 s after the start
    std::map<std::string, float> times;
    for (const EnemyPath* flyer : replay.GetEngine().FindObjectsOfType<EnemyPath>())
        for (const char* kind : {"enm_drusk", "enm_octopi", "enm_vurlo"})
            if (flyer->GameObject().Name().find(kind) != std::string::npos) times[kind] = flyer->timeRun;
    return times;
}

TEST(World3Stage8, TheFlyersPassTimesAreDrawnPerSeedWithinTheirKindsRanges) {
    struct Range {
        const char* kind;
        float min, max;
    };
    const Range ranges[] = {{"enm_drusk", 2.5f, 3.2f}, {"enm_octopi", 1, 1.5f}, {"enm_vurlo", 1.5f, 2.5f}};
    Host::Log::EchoToStderr(false);
    const std::map<std::string, float> one = PassTimes(1), two = PassTimes(2);
    Host::Log::EchoToStderr(true);
    ASSERT_EQ(one.size(), 3u);
    EXPECT_NE(one, two) << "the seed draws the pass times";
    for (const Range& range : ranges) {
        EXPECT_GE(one.at(range.kind), range.min) << range.kind;
        EXPECT_LE(one.at(range.kind), range.max) << range.kind;
    }
}

} // namespace
