// A finish script must not hang on the exact frame of its presses: each finish script of world 1
// still finishes with every event moved up to three frames earlier or later (a player is never
// frame-exact). Each run replays the program in process (support/replay.hpp) on seed 1.
#include "support/replay.hpp"

#include <vector>

namespace {

constexpr int kShifts[] = {-3, -2, -1, 1, 2, 3};

std::vector<EndToEnd::ScriptRun> ShiftedRuns() {
    std::vector<EndToEnd::ScriptRun> runs;
    for (const EndToEnd::ScriptRun& run : EndToEnd::kWorld1Finishes)
        for (int shift : kShifts) {
            EndToEnd::ScriptRun shifted = run;
            shifted.shift = shift;
            shifted.frames = run.frames + (shift > 0 ? shift : 0);
            runs.push_back(shifted);
        }
    return runs;
}

class FinishScriptShifted : public testing::TestWithParam<EndToEnd::ScriptRun> {};

TEST_P(FinishScriptShifted, StillReachesTheWinWithoutADeath) {
    EXPECT_EQ(EndToEnd::FinishFaultOf(GetParam(), 1), "") << testing::PrintToString(GetParam());
}

INSTANTIATE_TEST_SUITE_P(World1, FinishScriptShifted, testing::ValuesIn(ShiftedRuns()),
                         [](const testing::TestParamInfo<EndToEnd::ScriptRun>& info) {
                             const int shift = info.param.shift;
                             return std::string(info.param.name) + (shift < 0 ? "_Earlier" : "_Later") +
                                    std::to_string(shift < 0 ? -shift : shift);
                         });

} // namespace
