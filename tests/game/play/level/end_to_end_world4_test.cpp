// World 4's first levels (13 and 14, the night jungle) played to the flag by the program itself,
// headless, with the committed finish scripts; the same scripts replayed in process with every
// press moved three frames earlier and later, and on twenty seeds; the world's death script;
// and what each level asks of the player that the worlds before do not, looked at while its
// script plays.
#include "support/finish_runs.hpp"
#include "support/replay.hpp"

#include <gmock/gmock.h>

#include <string>

#include "game/play/camera/camera_script.hpp"
#include "game/play/enemies/enemy_base.hpp"
#include "game/play/enemies/enemy_path.hpp"
#include "game/play/progress/game_shared_pref.hpp"

namespace {

// The finish scripts, with the frames each run gets (the win popup comes 3 s after the flag).
constexpr EndToEnd::ScriptRun kWorld4Finishes[] = {
    {"Stage10", 13, "stage10_finish.txt", 4400},
    {"Stage11", 14, "stage11_finish.txt", 4900},
};

// What each finished run stored besides the level.
const EndToEnd::StoredFinish kFinishes[] = {
    // The axe from its egg, then the fireball from the hidden egg the frog guards (it takes the
    // axe's place: stored 0 again), and the key from the hidden egg before the flag.
    {kWorld4Finishes[0], {{GameSharedPref::kStoneAxe, 0}, {GameSharedPref::kFireBall, 1}, {GameSharedPref::kKey, 1},
                          {GameSharedPref::kScore, 2550}}},
    // The axe from its egg, the ruby ring from the sky walk's hidden egg; the skateboard taken
    // and lost to the rock after it (stored 0 again).
    {kWorld4Finishes[1], {{GameSharedPref::kStoneAxe, 1}, {GameSharedPref::kRubyRing, 1}, {GameSharedPref::kSkateBoard, 0},
                          {GameSharedPref::kScore, 2200}}},
};

class World4Finish : public EndToEnd::RunTest, public testing::WithParamInterface<EndToEnd::StoredFinish> {};

TEST_P(World4Finish, ThePlayedScriptReachesTheFlagWithoutALostLife) { ExpectFinished(GetParam()); }

INSTANTIATE_TEST_SUITE_P(World4, World4Finish, testing::ValuesIn(kFinishes), EndToEnd::StoredFinishName);

// Every finish script moved 3 frames earlier and 3 later still wins, in process on seed 1.
class World4Shifted : public testing::TestWithParam<EndToEnd::ScriptRun> {};

TEST_P(World4Shifted, StillReachesTheFlagWithoutADeath) {
    EXPECT_EQ(EndToEnd::FinishFaultOf(GetParam(), 1), "") << testing::PrintToString(GetParam());
}

INSTANTIATE_TEST_SUITE_P(World4, World4Shifted,
                         testing::ValuesIn(EndToEnd::ShiftedRuns(kWorld4Finishes, {-3, 3})),
                         EndToEnd::ShiftedRunName);

// No seed may decide a run.
class World4Seeds : public testing::TestWithParam<EndToEnd::SeedRange> {};

TEST_P(World4Seeds, ReachTheFlagWithoutADeath) {
    const EndToEnd::SeedRange& seeds = GetParam();
    EXPECT_THAT(EndToEnd::SeedsThatDoNotFinish(seeds.run, seeds.first, seeds.last), testing::IsEmpty())
        << testing::PrintToString(seeds);
}

INSTANTIATE_TEST_SUITE_P(World4, World4Seeds, testing::ValuesIn(EndToEnd::SeedRanges(kWorld4Finishes, 1, 20, 10)),
                         EndToEnd::SeedRangeName);

using World4Death = EndToEnd::RunTest;

TEST_F(World4Death, RunningIntoStage10sLakeWithoutItsRideCostsALife) { ExpectDied(13, "stage10_fall.txt", 2000); }

// Where the hero stood at `frame` of the replay.
Host::Vector3 HeroAt(EndToEnd::Replay& replay, int frame) {
    replay.StepTo(frame);
    return replay.Hero()->Transform().Position();
}

// The widest water so far (19 cells, x 100-118) is one ride: the hero lands on the platform as
// it comes back to the bank and stands on it, arrows let go, while it carries him over the lake.
// Before that, the fireball comes out of the hidden egg the frog guards, where he stood for it.
TEST(World4Stage10, TheFrogGuardsTheFireballAndOneRideCarriesTheHeroOverTheWidestLake) {
    Host::Log::EchoToStderr(false);
    EndToEnd::Replay replay(kWorld4Finishes[0], 1);
    ASSERT_TRUE(replay.Loaded()) << replay.Error();
    Torvik* hero = replay.Hero();
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(HeroAt(replay, 900).x < 60 && hero->IsStoneAx() && !hero->IsFireBall()) << "the axe first";
    const Host::Vector3 underEgg = HeroAt(replay, 1090);
    EXPECT_NEAR(underEgg.x, 60.5, 0.5);
    EXPECT_TRUE(hero->IsFireBall()) << "the fireball from the guarded egg";
    const Host::Vector3 boarded = HeroAt(replay, 1800), across = HeroAt(replay, 2000);
    for (const Host::Vector3& at : {boarded, across}) {
        EXPECT_GT(at.x, 100.5) << "over the lake";
        EXPECT_LT(at.x, 118.5) << "over the lake";
        EXPECT_GT(at.y, 2.3) << "standing on the ride, not sinking";
    }
    EXPECT_GT(across.x - boarded.x, 12) << "carried, not walking: the arrows are let go";
    EXPECT_FALSE(hero->IsDeath());
    replay.PlayToEnd();
    Host::Log::EchoToStderr(true);
    EXPECT_EQ(replay.FinishFault(), "");
}

// The enemies that stand on Stage11's sky walk (its top at y = 16): the walker, the snails and
// the frog; the octopi that bobs over it is passed under.
int EnemiesOnTheSkyWalk(Host::Engine& engine) {
    int n = 0;
    for (const EnemyBase* enemy : engine.FindObjectsOfType<EnemyBase>()) {
        const Host::Vector3 at = enemy->Transform().Position();
        if (!dynamic_cast<const EnemyPath*>(enemy) && at.y > 15 && at.x > 136 && at.x < 186) ++n;
    }
    return n;
}

// Stage11: the jump pad throws the hero over a wall four cells high, and the longest sky walk
// yet (50 cells, x 136-185) carries a walker, a frog and three snails, all downed up there: the
// camera takes the walk's path while the hero is on it and the ground's once he is down, and
// none of them is left on the walk behind him.
TEST(World4Stage11, TheJumpPadClearsTheWallAndTheSkyWalksEnemiesAreMetOnIt) {
    Host::Log::EchoToStderr(false);
    EndToEnd::Replay replay(kWorld4Finishes[1], 1);
    ASSERT_TRUE(replay.Loaded()) << replay.Error();
    ASSERT_NE(replay.Hero(), nullptr);
    const Host::Vector3 onTheWall = HeroAt(replay, 1700);
    EXPECT_NEAR(onTheWall.x, 102, 2) << "over the wall (x 100-104)";
    EXPECT_GT(onTheWall.y, 6) << "on or over the wall's top";
    EXPECT_EQ(EnemiesOnTheSkyWalk(replay.GetEngine()), 5);
    const Host::Vector3 up = HeroAt(replay, 2520);
    EXPECT_GT(up.y, 16) << "on the sky walk";
    EXPECT_EQ(CameraPath::CameraScript::Main()->actualPathIndex, 1);
    EXPECT_EQ(EnemiesOnTheSkyWalk(replay.GetEngine()), 5) << "all of them still up there";
    const Host::Vector3 down = HeroAt(replay, 3650);
    EXPECT_LT(down.y, 3) << "down off the walk";
    EXPECT_GT(down.x, 185);
    EXPECT_EQ(CameraPath::CameraScript::Main()->actualPathIndex, 0);
    EXPECT_EQ(EnemiesOnTheSkyWalk(replay.GetEngine()), 0);
    int boarded = 0; // the skateboard's egg (x 190) below the walk's end; the rock at 204 takes it
    for (int frame = 3651; frame <= 3950 && boarded == 0; ++frame) {
        replay.StepTo(frame);
        if (replay.Hero()->IsSkateBoard()) boarded = frame;
    }
    EXPECT_GT(boarded, 0) << "the skateboard was never taken";
    EXPECT_FALSE(replay.Hero()->IsDeath());
    replay.PlayToEnd();
    Host::Log::EchoToStderr(true);
    EXPECT_EQ(replay.FinishFault(), "");
}

} // namespace
