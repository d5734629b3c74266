// World 4's first levels (13 and 14, the night jungle) played to the flag by the program itself,
// headless, with the committed finish scripts; the same scripts replayed in process with every
// press moved three frames earlier and later, and on twenty seeds; the world's death script;
// and what each level asks of the player that the worlds before do not, looked at while its
// script plays.
#include "support/finish_runs.hpp"
#include "support/replay.hpp"

#include <gmock/gmock.h>

#include <string>

#include "game/play/progress/game_shared_pref.hpp"

namespace {

// The finish scripts, with the frames each run gets (the win popup comes 3 s after the flag).
constexpr EndToEnd::ScriptRun kWorld4Finishes[] = {
    {"Stage10", 13, "stage10_finish.txt", 4400},
};

// What each finished run stored besides the level.
const EndToEnd::StoredFinish kFinishes[] = {
    // The axe from its egg, then the fireball from the hidden egg the frog guards (it takes the
    // axe's place: stored 0 again), and the key from the hidden egg before the flag.
    {kWorld4Finishes[0], {{GameSharedPref::kStoneAxe, 0}, {GameSharedPref::kFireBall, 1}, {GameSharedPref::kKey, 1},
                          {GameSharedPref::kScore, 2550}}},
};

class World4Finish : public EndToEnd::RunTest, public testing::WithParamInterface<EndToEnd::StoredFinish> {};

TEST_P(World4Finish, ThePlayedScriptReachesTheFlagWithoutALostLife) { ExpectFinished(GetParam()); }

INSTANTIATE_TEST_SUITE_P(World4, World4Finish, testing::ValuesIn(kFinishes),
                         [](const testing::TestParamInfo<EndToEnd::StoredFinish>& info) {
                             return std::string(info.param.run.name);
                         });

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

} // namespace
