// Runs the torvik program of the same build headless on a level with a committed input script.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "host/storage/player_settings.hpp"
#include "virtual_display.hpp"

namespace EndToEnd {
namespace fs = std::filesystem;

// <build>/game/torvik beside <build>/tests/game_tests.
inline fs::path Program() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path().parent_path() / "game" / "torvik";
}

struct Outcome {
    int code = -1;
    std::string log;
    bool Logged(const std::string& text) const { return log.find(text) != std::string::npos; }
};

enum class Display { Headless, Window };

// The program with `args` (stderr with stdout), headless or in a real window on a virtual
// display (xvfb-run; see HasVirtualDisplay).
inline Outcome Run(const std::string& args, Display display = Display::Headless) {
    std::string command = display == Display::Headless ? Program().string() + " --headless " + args + " 2>&1"
                                                       : VirtualDisplay::Command(300) + Program().string() + " " +
                                                             args + " 2>&1";
    Outcome run;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return run;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), p)) run.log += buf.data();
    int status = pclose(p);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline Outcome Play(int level, const std::string& script, int frames, const fs::path& dataDir,
                    Display display = Display::Headless) {
    return Run("--level " + std::to_string(level) + " --seed 1 --input " +
                   (fs::path(TORVIK_ASSETS_DIR) / "input" / script).string() + " --frames " +
                   std::to_string(frames) + " --data-dir " + dataDir.string(),
               display);
}

inline bool HasVirtualDisplay() { return VirtualDisplay::Available(); }

// A data folder of its own per test and process, so two builds' runs never share one.
class Test : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("torvik_e2e_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                           "_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    int Stored(const char* key) {
        Host::PlayerSettings settings((dir / "settings.db").string());
        return settings.GetInt(key);
    }
    fs::path dir;
};

} // namespace EndToEnd
