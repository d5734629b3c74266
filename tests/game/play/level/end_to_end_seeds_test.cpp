// Every finish script of world 1 finishes on every seed. The seed reaches a level through the
// random pass times the EnemyLevelController gives the path flyers (and the boss's burst), so
// a script that wins on seed 1 can still be caught by a flyer on another. Each run replays the
// program in process (support/replay.hpp); the seeds are cut into ranges that run in parallel.
#include "support/replay.hpp"

#include <gmock/gmock.h>

namespace {

constexpr uint64_t kFirstSeed = 1, kLastSeed = 50, kSeedsPerTest = 10;

class FinishScriptOnEverySeed : public testing::TestWithParam<EndToEnd::SeedRange> {};

TEST_P(FinishScriptOnEverySeed, ReachesTheWinWithoutADeath) {
    const EndToEnd::SeedRange& seeds = GetParam();
    EXPECT_THAT(EndToEnd::SeedsThatDoNotFinish(seeds.run, seeds.first, seeds.last), testing::IsEmpty())
        << testing::PrintToString(seeds);
}

INSTANTIATE_TEST_SUITE_P(World1, FinishScriptOnEverySeed,
                         testing::ValuesIn(EndToEnd::SeedRanges(EndToEnd::kWorld1Finishes, kFirstSeed, kLastSeed, kSeedsPerTest)),
                         EndToEnd::SeedRangeName);

} // namespace
