// The whole app as a player goes through it: the built program, headless, from the menu with a
// new data folder, driven by touch scripts (a level's committed script is shifted to start when
// the play scene does).
#include "support/end_to_end.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/play/progress/game_shared_pref.hpp"
#include "host/storage/player_settings.hpp"

namespace {

namespace fs = std::filesystem;

// Menu Play at (640, 320), then the map's Play at (640, 115): the play scene's first frame is
// frame 33, where a --level run has its frame 1.
constexpr int kLevelStart = 32;
constexpr const char* kToLevel = "10 touch down 0 640 320\n12 touch up 0\n30 touch down 0 640 115\n32 touch up 0\n";

// The pause button sits at the top right (1220, 554); the pause popup's Menu at (860, 200).
constexpr const char* kPauseThenMenu = "100 touch down 0 1220 554\n102 touch up 0\n140 touch down 0 860 200\n142 touch up 0\n";

// The level started (its banner call) and the map came up again after it.
bool MapAfterPlay(const EndToEnd::Outcome& run) {
    const size_t play = run.log.find("ShellCalls: ShowBanner ''");
    return play != std::string::npos && run.log.find("Map: Stage 0/33, Life 10", play) != std::string::npos;
}

class ShellEndToEnd : public EndToEnd::Test {
protected:
    // Writes the menu's touches, then `level` (a committed script, shifted), then `after`.
    std::string Script(const std::string& level, const std::string& after) {
        std::ostringstream out;
        out << kToLevel;
        if (!level.empty()) {
            std::ifstream in(fs::path(TORVIK_ASSETS_DIR) / "input" / level);
            std::string line;
            while (std::getline(in, line)) {
                std::istringstream fields(line);
                int frame = 0;
                if (!(fields >> frame)) continue; // comments
                std::string rest;
                std::getline(fields, rest);
                out << frame + kLevelStart << rest << "\n";
            }
        }
        out << after;
        const fs::path file = dir / "script.txt";
        std::ofstream(file) << out.str();
        return file.string();
    }
    EndToEnd::Outcome Run(const std::string& script, int frames,
                          EndToEnd::Display display = EndToEnd::Display::Headless) {
        return EndToEnd::Run("--seed 1 --input " + script + " --frames " + std::to_string(frames) + " --data-dir " +
                                 dir.string(),
                             display);
    }
};

TEST_F(ShellEndToEnd, MenuMapLevelOneToItsFlagWinAndBackOnTheMapAtStageOne) {
    // The win popup is up by frame 3100; its Menu button is at (640, 210).
    EndToEnd::Outcome run = Run(Script("stage1_1_finish.txt", "3140 touch down 0 640 210\n3142 touch up 0\n"), 3170);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(run.Logged("Map: Stage 0/33, Life 10")) << run.log;
    EXPECT_TRUE(run.Logged("ShellCalls: ShowWinPopup")) << run.log;
    EXPECT_TRUE(run.Logged("Map: Stage 1/33, Life 10")) << run.log;
    EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), 2);
}

TEST_F(ShellEndToEnd, ADeathCountsDownToTheLosePopupAndTheMapHasOneLifeLess) {
    // The hero falls into the first water; the countdown ends 5 s later and the lose popup's
    // Menu button is at (500, 210).
    EndToEnd::Outcome run = Run(Script("stage1_1_fall.txt", "800 touch down 0 500 210\n802 touch up 0\n"), 830);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(run.Logged("ShellCalls: ShowSaveLifePopup")) << run.log;
    EXPECT_TRUE(run.Logged("Map: Stage 0/33, Life 9")) << run.log;
    EXPECT_EQ(Stored(GameSharedPref::kLife), 9);
    EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), 1);
}

TEST_F(ShellEndToEnd, ADeathWithAWatchedVideoReloadsTheLevelWithTheLivesKept) {
    // Watch video at (490, 210) on the continue popup; the stand-in's video earns after its
    // countdown and the level starts again.
    EndToEnd::Outcome run = Run(Script("stage1_1_fall.txt", "430 touch down 0 490 210\n432 touch up 0\n"), 800);
    ASSERT_EQ(run.code, 0) << run.log;
    const size_t died = run.log.find("ShellCalls: ShowSaveLifePopup");
    ASSERT_NE(died, std::string::npos) << run.log;
    EXPECT_NE(run.log.find("ShellCalls: ShowBanner ''", died), std::string::npos) << "no reload\n" << run.log;
    EXPECT_EQ(Stored(GameSharedPref::kLife), 10);
    EXPECT_EQ(Stored(GameSharedPref::kTotalDeath), 1);
}

TEST_F(ShellEndToEnd, TheLastLifeLostEndsInGameOverAndTheProgressStartsAgain) {
    {
        Host::PlayerSettings settings((dir / "settings.db").string());
        settings.SetInt(GameSharedPref::kFirst, 1);
        settings.SetInt(GameSharedPref::kMaxLevel, 1);
        settings.SetInt(GameSharedPref::kLife, 1);
        settings.SetInt(GameSharedPref::kScore, 300);
    }
    // The game-over popup's Menu button is at (640, 210).
    EndToEnd::Outcome run = Run(Script("stage1_1_fall.txt", "800 touch down 0 640 210\n802 touch up 0\n"), 830);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(run.Logged("Map: Stage 0/33, Life 1")) << run.log;
    EXPECT_TRUE(run.Logged("Map: Stage 0/33, Life 10")) << run.log;
    EXPECT_EQ(Stored(GameSharedPref::kLife), 10);
    EXPECT_EQ(Stored(GameSharedPref::kScore), 0);
}

TEST_F(ShellEndToEnd, PauseThenMenuGoesBackToTheMapWithNothingLost) {
    EndToEnd::Outcome run = Run(Script("", kPauseThenMenu), 170);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(MapAfterPlay(run)) << run.log;
    EXPECT_FALSE(run.Logged("ShowSaveLifePopup")) << run.log;
    EXPECT_EQ(Stored(GameSharedPref::kLife), 10);
}

TEST_F(ShellEndToEnd, InAWindowOnAVirtualDisplayTheTouchesFindTheSameButtons) {
    if (!EndToEnd::HasVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
    EndToEnd::Outcome run = Run(Script("", kPauseThenMenu), 170, EndToEnd::Display::Window);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(run.Logged("Window opened")) << run.log;
    EXPECT_TRUE(MapAfterPlay(run)) << run.log;
}

} // namespace
