// Every finish script of world 1 finishes on every seed. The seed reaches a level through the
// random pass times the EnemyLevelController gives the path flyers (and the boss's burst), so
// a script that wins on seed 1 can still be caught by a flyer on another. Each run replays the
// program in process (support/replay.hpp); the seeds are cut into ranges that run in parallel.
#include "support/replay.hpp"

#include <gmock/gmock.h>

namespace {

// The levels, scripts and frame counts of the end-to-end tests of each level.
constexpr EndToEnd::ScriptRun kWorld1[] = {
    {"Stage1_1", 1, "stage1_1_finish.txt", 3060},
    {"Stage1_2", 2, "stage1_2_finish.txt", 3540},
    {"Stage1_3", 3, "stage1_3_finish.txt", 2950},
    {"Stage1", 4, "stage1_finish.txt", 3430},
};
constexpr uint64_t kFirstSeed = 1, kLastSeed = 50, kSeedsPerTest = 10;

class FinishScriptOnEverySeed : public testing::TestWithParam<EndToEnd::SeedRange> {};

TEST_P(FinishScriptOnEverySeed, ReachesTheWinWithoutADeath) {
    const EndToEnd::SeedRange& seeds = GetParam();
    EXPECT_THAT(EndToEnd::SeedsThatDoNotFinish(seeds.run, seeds.first, seeds.last), testing::IsEmpty())
        << testing::PrintToString(seeds);
}

INSTANTIATE_TEST_SUITE_P(World1, FinishScriptOnEverySeed,
                         testing::ValuesIn(EndToEnd::SeedRanges(kWorld1, kFirstSeed, kLastSeed, kSeedsPerTest)),
                         EndToEnd::SeedRangeName);

} // namespace
