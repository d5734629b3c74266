// The program itself on the first level, headless, driven by the committed input scripts.
#include "support/end_to_end.hpp"

#include "game/play/progress/game_shared_pref.hpp"

namespace {

using EndToEndStage1_1 = EndToEnd::Test;

// The script takes the stone axe from its egg and the fireball from a hidden one, and throws
// them at the level's four enemies.
TEST_F(EndToEndStage1_1, PlayedToTheFinishUnlocksLevelTwo) {
    EndToEnd::Outcome run = EndToEnd::Play(1, "stage1_1_finish.txt", 3060, dir);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(run.Logged("ShellCalls: ShowInter 'win'")) << run.log;
    EXPECT_TRUE(run.Logged("ShellCalls: ShowWinPopup")) << run.log;
    EXPECT_FALSE(run.Logged("ShowSaveLifePopup")) << run.log;
    EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), 2);
    EXPECT_EQ(Stored(GameSharedPref::kTotalDeath), 0);
    // Eight fruit and four enemies at 100 points each: a missed kill or fruit shows here.
    EXPECT_EQ(Stored(GameSharedPref::kScore), 1200);
    EXPECT_EQ(Stored(GameSharedPref::kFireBall), 1);
    EXPECT_EQ(Stored(GameSharedPref::kStoneAxe), 0);
}

TEST_F(EndToEndStage1_1, RunningIntoTheGapCountsADeathAndOffersTheContinue) {
    EndToEnd::Outcome run = EndToEnd::Play(1, "stage1_1_fall.txt", 400, dir);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(run.Logged("ShellCalls: ShowSaveLifePopup")) << run.log;
    EXPECT_FALSE(run.Logged("ShowWinPopup")) << run.log;
    EXPECT_EQ(Stored(GameSharedPref::kTotalDeath), 1);
    EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), 1);
}

// The level in a real window on a virtual display, driven by the same script.
TEST_F(EndToEndStage1_1, InAWindowOnAVirtualDisplayTheScriptPlaysTheSameRun) {
    if (!EndToEnd::HasVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
    EndToEnd::Outcome run = EndToEnd::Play(1, "stage1_1_fall.txt", 400, dir, EndToEnd::Display::Window);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(run.Logged("Window opened")) << run.log;
    EXPECT_TRUE(run.Logged("ShellCalls: ShowSaveLifePopup")) << run.log;
    EXPECT_EQ(Stored(GameSharedPref::kTotalDeath), 1);
}

} // namespace
