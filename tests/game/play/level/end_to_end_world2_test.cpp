// World 2 (the sea, levels 5 to 8) played end to end: each finish script by the program itself,
// headless with a fresh data folder; in process, moved as a whole by 3 frames either way and on
// seeds 1 to 20; and a death script that costs a life.
#include "support/end_to_end.hpp"
#include "support/replay.hpp"

#include <gmock/gmock.h>

#include "game/play/progress/game_shared_pref.hpp"

namespace {

// The finish scripts of world 2, with the frames each gets (the win popup comes 3 s after the
// flag, 7 s after the world's last flag).
constexpr EndToEnd::ScriptRun kWorld2Finishes[] = {
    {"Stage2", 5, "stage2_finish.txt", 3420},
    {"Stage3", 6, "stage3_finish.txt", 3680},
};

class World2Finish : public EndToEnd::Test, public testing::WithParamInterface<EndToEnd::ScriptRun> {};

TEST_P(World2Finish, TheProgramPlaysItToTheWinWithoutLosingALife) {
    const EndToEnd::ScriptRun& run = GetParam();
    EndToEnd::Outcome outcome = EndToEnd::Play(run.level, run.script, run.frames, dir);
    ASSERT_EQ(outcome.code, 0) << outcome.log;
    EXPECT_TRUE(outcome.Logged("ShellCalls: ShowWinPopup")) << outcome.log;
    EXPECT_FALSE(outcome.Logged("ShowSaveLifePopup")) << outcome.log;
    EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), run.level + 1);
    EXPECT_EQ(Stored(GameSharedPref::kTotalDeath), 0);
    EXPECT_GE(Stored(GameSharedPref::kLife), 10); // a new data folder starts with 10: none lost
}

INSTANTIATE_TEST_SUITE_P(World2, World2Finish, testing::ValuesIn(kWorld2Finishes),
                         [](const testing::TestParamInfo<EndToEnd::ScriptRun>& info) { return std::string(info.param.name); });

// Every finish script moved 3 frames earlier and 3 later still wins, in process on seed 1.
std::vector<EndToEnd::ScriptRun> ShiftedRuns() {
    std::vector<EndToEnd::ScriptRun> runs;
    for (const EndToEnd::ScriptRun& run : kWorld2Finishes)
        for (int shift : {-3, 3}) {
            EndToEnd::ScriptRun shifted = run;
            shifted.shift = shift;
            shifted.frames = run.frames + (shift > 0 ? shift : 0);
            runs.push_back(shifted);
        }
    return runs;
}

class World2Shifted : public testing::TestWithParam<EndToEnd::ScriptRun> {};

TEST_P(World2Shifted, StillReachesTheWinWithoutADeath) {
    EXPECT_EQ(EndToEnd::FinishFaultOf(GetParam(), 1), "") << testing::PrintToString(GetParam());
}

INSTANTIATE_TEST_SUITE_P(World2, World2Shifted, testing::ValuesIn(ShiftedRuns()),
                         [](const testing::TestParamInfo<EndToEnd::ScriptRun>& info) {
                             return std::string(info.param.name) + (info.param.shift < 0 ? "_Earlier3" : "_Later3");
                         });

// Every finish script wins on seeds 1 to 20 (random pass times must not decide a run).
class World2Seeds : public testing::TestWithParam<EndToEnd::SeedRange> {};

TEST_P(World2Seeds, ReachesTheWinWithoutADeath) {
    const EndToEnd::SeedRange& seeds = GetParam();
    EXPECT_THAT(EndToEnd::SeedsThatDoNotFinish(seeds.run, seeds.first, seeds.last), testing::IsEmpty())
        << testing::PrintToString(seeds);
}

INSTANTIATE_TEST_SUITE_P(World2, World2Seeds, testing::ValuesIn(EndToEnd::SeedRanges(kWorld2Finishes, 1, 20, 10)),
                         EndToEnd::SeedRangeName);

// A hero who runs into the sea's first water loses a life: the continue popup, one death
// stored, the level not passed.
using World2Death = EndToEnd::Test;

TEST_F(World2Death, RunningIntoTheFirstWaterCostsALife) {
    EndToEnd::Outcome run = EndToEnd::Play(5, "stage2_fall.txt", 500, dir);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(run.Logged("ShellCalls: ShowSaveLifePopup")) << run.log;
    EXPECT_FALSE(run.Logged("ShowWinPopup")) << run.log;
    EXPECT_EQ(Stored(GameSharedPref::kTotalDeath), 1);
    EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), 5);
}

} // namespace
