// World 2 (the sea, levels 5 to 8) played end to end: each finish script by the program itself,
// headless with a fresh data folder; in process, moved as a whole by 3 frames either way and on
// seeds 1 to 20; and a death script that costs a life.
#include "support/end_to_end.hpp"
#include "support/finish_runs.hpp"
#include "support/replay.hpp"

#include <gmock/gmock.h>

#include "game/play/enemies/boss.hpp"
#include "game/play/foundation/constants.hpp"
#include "game/play/hero/life_bars.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "host/physics/rigidbody2d.hpp"

namespace {

// The finish scripts of world 2, with the frames each gets (the win popup comes 3 s after the
// flag, 7 s after the world's last flag).
constexpr EndToEnd::ScriptRun kWorld2Finishes[] = {
    {"Stage2", 5, "stage2_finish.txt", 3420},
    {"Stage3", 6, "stage3_finish.txt", 3680},
    {"Stage4", 7, "stage4_finish.txt", 3840},
    {"Stage5", 8, "stage5_finish.txt", 3120},
};

class World2Finish : public EndToEnd::RunTest, public testing::WithParamInterface<EndToEnd::ScriptRun> {};

TEST_P(World2Finish, TheProgramPlaysItToTheWinWithoutLosingALife) { ExpectFinished({GetParam(), {}}); }

INSTANTIATE_TEST_SUITE_P(World2, World2Finish, testing::ValuesIn(kWorld2Finishes),
                         [](const testing::TestParamInfo<EndToEnd::ScriptRun>& info) { return std::string(info.param.name); });

// Every finish script moved 3 frames earlier and 3 later still wins, in process on seed 1.
class World2Shifted : public testing::TestWithParam<EndToEnd::ScriptRun> {};

TEST_P(World2Shifted, StillReachesTheWinWithoutADeath) {
    EXPECT_EQ(EndToEnd::FinishFaultOf(GetParam(), 1), "") << testing::PrintToString(GetParam());
}

INSTANTIATE_TEST_SUITE_P(World2, World2Shifted,
                         testing::ValuesIn(EndToEnd::ShiftedRuns(kWorld2Finishes, {-3, 3})),
                         EndToEnd::ShiftedRunName);

// Every finish script wins on seeds 1 to 20 (random pass times must not decide a run).
class World2Seeds : public testing::TestWithParam<EndToEnd::SeedRange> {};

TEST_P(World2Seeds, ReachesTheWinWithoutADeath) {
    const EndToEnd::SeedRange& seeds = GetParam();
    EXPECT_THAT(EndToEnd::SeedsThatDoNotFinish(seeds.run, seeds.first, seeds.last), testing::IsEmpty())
        << testing::PrintToString(seeds);
}

INSTANTIATE_TEST_SUITE_P(World2, World2Seeds, testing::ValuesIn(EndToEnd::SeedRanges(kWorld2Finishes, 1, 20, 10)),
                         EndToEnd::SeedRangeName);

// The world's boss (Stage5) has 8 hit points and throws every 2.5 s (world 1's: 5 and 3 s); the
// finish script's fireballs burst it into its eight pieces before the hero reaches the flag.
TEST(World2Boss, TheFireballsBurstTheBossIntoItsPiecesBeforeTheFlag) {
    Host::Log::EchoToStderr(false);
    const EndToEnd::ScriptRun& stage5 = kWorld2Finishes[3];
    EndToEnd::Replay replay(stage5, 1);
    ASSERT_TRUE(replay.Loaded()) << replay.Error();
    int fullStrength = 0, burst = 0, pieces = 0, finish = 0;
    for (int frame = 1; frame <= stage5.frames && finish == 0; ++frame) {
        replay.StepTo(frame);
        const Boss* boss = replay.GetEngine().FindObjectOfType<Boss>();
        if (boss && boss->Hp == 8 && boss->fireRate == 2.5f && fullStrength == 0) fullStrength = frame;
        if (!boss && fullStrength != 0 && burst == 0) {
            burst = frame;
            for (Host::Rigidbody2D* body : replay.GetEngine().FindObjectsOfType<Host::Rigidbody2D>())
                if (body->GameObject().Name() == Boss::kPieceName) ++pieces;
        }
        if (replay.Stored(GameSharedPref::kMaxLevel) == 9) finish = frame;
    }
    Host::Log::EchoToStderr(true);
    EXPECT_NE(fullStrength, 0) << "the boss was never seen at full strength";
    EXPECT_NE(burst, 0) << "the boss was never beaten";
    EXPECT_EQ(pieces, Boss::kPieces);
    EXPECT_GT(finish, burst) << "the flag came before the boss burst";
}

// Stage4's script takes the eggplant (x 192): the bar drains a segment every 2 s instead of 4
// for a while, and the usual drain is back before the hero reaches the flag.
TEST(World2Eggplant, TheStage4ScriptTakesTheEggplantAndItsFastDrainEndsBeforeTheFlag) {
    Host::Log::EchoToStderr(false);
    const EndToEnd::ScriptRun& stage4 = kWorld2Finishes[2];
    EndToEnd::Replay replay(stage4, 1);
    ASSERT_TRUE(replay.Loaded()) << replay.Error();
    int fastFrom = 0, fastUntil = 0, finish = 0;
    for (int frame = 1; frame <= stage4.frames && finish == 0; ++frame) {
        replay.StepTo(frame);
        const LifeBars* bar = LifeBars::Instance();
        const bool fast = bar && bar->time == Constants::TimeBarsEggPlant;
        if (fast && fastFrom == 0) fastFrom = frame;
        if (!fast && fastFrom != 0 && fastUntil == 0) fastUntil = frame;
        if (replay.Stored(GameSharedPref::kMaxLevel) == 8) finish = frame;
    }
    Host::Log::EchoToStderr(true);
    ASSERT_NE(fastFrom, 0) << "the eggplant was never taken";
    EXPECT_NEAR(fastUntil - fastFrom, 120, 2) << "the fast drain lasts 2 s";
    EXPECT_GT(finish, fastUntil) << "the flag came before the fast drain ended";
}

// A hero who runs into the sea's first water loses a life: the continue popup, one death
// stored, the level not passed.
using World2Death = EndToEnd::RunTest;

TEST_F(World2Death, RunningIntoTheFirstWaterCostsALife) { ExpectDied(5, "stage2_fall.txt", 500); }

} // namespace
