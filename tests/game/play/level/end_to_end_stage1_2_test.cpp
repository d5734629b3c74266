// The program on the second level, headless, driven by its committed input script.
#include "support/end_to_end.hpp"

#include "game/play/progress/game_shared_pref.hpp"

namespace {

using EndToEndStage1_2 = EndToEnd::Test;

// The ruby ring's egg hangs over the sky walk only, so a stored ring proves the lift took the
// hero up there; the key's egg hangs over the ground before it. The stored skateboard shows it
// was picked up and kept to the flag.
TEST_F(EndToEndStage1_2, PlayedToTheFinishThroughTheSkyOnTheSkateboard) {
    EndToEnd::Outcome run = EndToEnd::Play(2, "stage1_2_finish.txt", 3540, dir);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(run.Logged("ShellCalls: ShowWinPopup")) << run.log;
    EXPECT_FALSE(run.Logged("ShowSaveLifePopup")) << run.log;
    EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), 3);
    EXPECT_EQ(Stored(GameSharedPref::kTotalDeath), 0);
    EXPECT_EQ(Stored(GameSharedPref::kRubyRing), 1);
    EXPECT_EQ(Stored(GameSharedPref::kKey), 1);
    EXPECT_EQ(Stored(GameSharedPref::kSkateBoard), 1);
}

} // namespace
