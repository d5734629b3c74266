// A finish script must not hang on the exact frame of its presses: each finish script of world 1
// still finishes with every event moved up to three frames earlier or later (a player is never
// frame-exact). Each run replays the program in process (support/replay.hpp) on seed 1.
#include "support/replay.hpp"

namespace {

class FinishScriptShifted : public testing::TestWithParam<EndToEnd::ScriptRun> {};

TEST_P(FinishScriptShifted, StillReachesTheWinWithoutADeath) {
    EXPECT_EQ(EndToEnd::FinishFaultOf(GetParam(), 1), "") << testing::PrintToString(GetParam());
}

INSTANTIATE_TEST_SUITE_P(World1, FinishScriptShifted, testing::ValuesIn(EndToEnd::ShiftedRuns(EndToEnd::kWorld1Finishes,
                                                                            {-3, -2, -1, 1, 2, 3})),
                         EndToEnd::ShiftedRunName);

} // namespace
