// The program itself on the first level, headless, driven by the committed input scripts.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "game/play/game_shared_pref.hpp"
#include "host/storage/player_settings.hpp"

namespace {
namespace fs = std::filesystem;

// The torvik program of the same build: <build>/game/torvik beside <build>/tests/game_tests.
fs::path Program() {
    std::error_code ec;
    // If the link can't be read, the path comes back empty, the shell finds no program to run, and
    // the exit code check in each test fails.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path().parent_path() / "game" / "torvik";
}

struct Outcome {
    // Stays -1 when the pipe can't be opened, and is set to -1 when the shell ends without a
    // normal exit, so neither passes for success.
    int code = -1;
    std::string log;
};

Outcome Play(const std::string& script, int frames, const fs::path& dataDir) {
    // Standard error joins standard output in the pipe, so the log holds both for the tests to
    // search and to print on failure.
    std::string command = Program().string() + " --headless --level 1 --seed 1 --input " +
                          (fs::path(TORVIK_ASSETS_DIR) / "input" / script).string() + " --frames " +
                          std::to_string(frames) + " --data-dir " + dataDir.string() + " 2>&1";
    Outcome run;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return run;
    // A line over 511 characters arrives in pieces, which appending joins again.
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), p)) run.log += buf.data();
    // Waits for the program to end, so Stored only opens the settings after the run is over.
    int status = pclose(p);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // unique per process, so two builds' test runs never share a folder
        dir = fs::temp_directory_path() / ("torvik_e2e_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                           "_" + std::to_string(getpid()));
        // Process ids get reused, so a folder left by an interrupted run could otherwise bring old
        // counts into this one.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Reads from disk through a fresh settings object, so a value passes only if the program
    // really saved it.
    int Stored(const char* key) {
        Host::PlayerSettings settings((dir / "settings.db").string());
        return settings.GetInt(key);
    }
    fs::path dir;
};

TEST_F(EndToEnd, JumpingTheGapReachesTheFinishAndUnlocksLevelTwo) {
    Outcome run = Play("stage1_1_finish.txt", 420, dir);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_NE(run.log.find("ShellCalls: ShowInter 'win'"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("ShellCalls: ShowWinPopup"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("ShowSaveLifePopup"), std::string::npos) << run.log;
    EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), 2);
    EXPECT_EQ(Stored(GameSharedPref::kTotalDeath), 0);
}

TEST_F(EndToEnd, RunningIntoTheGapCountsADeathAndOffersTheContinue) {
    Outcome run = Play("stage1_1_fall.txt", 300, dir);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_NE(run.log.find("ShellCalls: ShowSaveLifePopup"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("ShowWinPopup"), std::string::npos) << run.log;
    EXPECT_EQ(Stored(GameSharedPref::kTotalDeath), 1);
    // The level was not finished, so the second stays locked.
    EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), 1);
}

} // namespace
