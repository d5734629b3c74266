// The boss level played by the program itself, headless, with the committed input scripts;
// and the finish script replayed in process, to look at the boss while it plays.
#include "support/end_to_end.hpp"
#include "support/replay.hpp"

#include "game/play/enemies/boss.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "host/physics/rigidbody2d.hpp"

namespace {

constexpr int kLevel = 4;

using EndToEndStage1 = EndToEnd::Test;

TEST_F(EndToEndStage1, BeatingTheBossWithAxesReachesTheFlag) {
    // The flag is reached at frame 2994; the world's last level shows its popup 7 s later.
    EndToEnd::Outcome run = EndToEnd::Play(kLevel, "stage1_finish.txt", 3430, dir);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(run.Logged("ShellCalls: ShowWinPopup")) << run.log;
    EXPECT_FALSE(run.Logged("ShowSaveLifePopup")) << run.log;
    EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), kLevel + 1);
    EXPECT_EQ(Stored(GameSharedPref::kTotalDeath), 0);
    // Both eggs gave their item: the bonus pot and the axe the boss fell to.
    EXPECT_EQ(Stored(GameSharedPref::kBonusPot), 1);
    EXPECT_EQ(Stored(GameSharedPref::kStoneAxe), 1);
}

TEST_F(EndToEndStage1, StandingBeforeTheAwakeBossWithoutThrowingIsKilledByItsStone) {
    EndToEnd::Outcome run = EndToEnd::Play(kLevel, "stage1_boss_stone.txt", 2800, dir);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(run.Logged("ShellCalls: ShowSaveLifePopup")) << run.log;
    EXPECT_FALSE(run.Logged("ShowWinPopup")) << run.log;
    EXPECT_EQ(Stored(GameSharedPref::kTotalDeath), 1);
    EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), kLevel);
}

// The program's frames, in a test scene: same assets, seed, script and frame time.
class Stage1Replay : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(replay.Loaded()) << replay.Error(); }
    void StepTo(int frame) { replay.StepTo(frame); }
    int Pieces() {
        int n = 0;
        for (Host::Rigidbody2D* body : replay.GetEngine().FindObjectsOfType<Host::Rigidbody2D>())
            if (body->GameObject().Name() == Boss::kPieceName) ++n;
        return n;
    }
    EndToEnd::Replay replay{{"Stage1", kLevel, "stage1_finish.txt", 3430}, 1};
};

TEST_F(Stage1Replay, TheAxesBurstTheBossIntoItsPiecesBeforeTheFlag) {
    StepTo(2700); // the hero has woken it
    const Boss* boss = replay.GetEngine().FindObjectOfType<Boss>();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->Hp, 5);
    EXPECT_EQ(Pieces(), 0);
    StepTo(2830); // the axes have landed
    EXPECT_EQ(replay.GetEngine().FindObjectOfType<Boss>(), nullptr);
    EXPECT_EQ(Pieces(), Boss::kPieces);
}

} // namespace
