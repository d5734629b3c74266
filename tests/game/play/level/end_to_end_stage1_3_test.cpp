// The program itself on the third level, headless, driven by the committed input script.
#include "support/end_to_end.hpp"

#include "game/play/progress/game_shared_pref.hpp"

namespace {

using EndToEndStage1_3 = EndToEnd::Test;

TEST_F(EndToEndStage1_3, PlayedToTheFinishWithTheFairyUnlocksLevelFour) {
    EndToEnd::Outcome run = EndToEnd::Play(3, "stage1_3_finish.txt", 2950, dir);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(run.Logged("ShellCalls: ShowWinPopup")) << run.log;
    EXPECT_FALSE(run.Logged("ShowSaveLifePopup")) << run.log;
    EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), 4);
    EXPECT_EQ(Stored(GameSharedPref::kTotalDeath), 0);
    // The control pad and the honey bee were picked up on the way.
    EXPECT_EQ(Stored(GameSharedPref::kControlPad), 1);
    EXPECT_EQ(Stored(GameSharedPref::kBee), 1);
    // The score tells what was taken: the control pad (500), ten fruit (100 each) and the fairy's
    // hit on the coyote (50). Without the fairy that coyote would have cost a life.
    EXPECT_EQ(Stored(GameSharedPref::kScore), 1550);
}

} // namespace
