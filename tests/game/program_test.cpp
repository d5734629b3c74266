// The torvik program as a process: what it refuses, and what it says.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/help.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "support/end_to_end.hpp"

namespace {

using Program = EndToEnd::Test;

struct Refusal {
    std::string args;
    std::vector<std::string> said;
};

// Each run is given frames, so that a run the program should have refused ends all the same.
TEST_F(Program, RefusesALevelItCannotPlayWithExitCodeTwoAndStoresNothing) {
    const std::vector<Refusal> cases = {
        {"--level 0", {"torvik: --level needs a whole number from 1 to 33, not '0'"}},
        {"--level 34", {"--level needs a whole number from 1 to 33, not '34'"}},
        // Past the last level the play scene leaves for the end scene.
        {"--level 99", {"--level needs a whole number from 1 to 33, not '99'"}},
        // 2^32 + 1 wrapped to level 1.
        {"--level 4294967297", {"--level needs a whole number from 1 to 33, not '4294967297'"}},
        {"--level two", {"--level needs a whole number from 1 to 33, not 'two'"}},
        // In range, but past the worlds built so far: the play scene would be empty.
        {"--level 21", {"[error] --level 21: level 21 cannot be played: its level template 'Stage18' does not exist yet",
                        "resources/Stage18.template.json"}},
        {"--level 33", {"level 33 cannot be played: its level template 'Stage30' does not exist yet"}},
    };
    for (const Refusal& c : cases) {
        EndToEnd::Outcome run = EndToEnd::Run(c.args + " --frames 5 --data-dir " + dir.string());
        EXPECT_EQ(run.code, 2) << c.args << "\n" << run.log;
        for (const std::string& text : c.said) EXPECT_TRUE(run.Logged(text)) << c.args << "\n" << run.log;
        EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), 0) << c.args;
    }
}

// A folder reads as an empty script: the run would play nothing.
TEST_F(Program, RefusesAnInputScriptThatIsAFolderBeforeStoringTheLevel) {
    EndToEnd::Outcome run = EndToEnd::Run("--level 2 --input " + dir.string() + " --frames 5 --data-dir " + dir.string());
    EXPECT_EQ(run.code, 2) << run.log;
    EXPECT_TRUE(run.Logged("[error] the input script '" + dir.string() + "' is a folder, not a file")) << run.log;
    EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), 0);
}

TEST_F(Program, HelpPrintsTheGamesHelpAndStops) {
    EndToEnd::Outcome run = EndToEnd::Run("--help --data-dir " + dir.string());
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.log, Game::Help("torvik"));
}

// Where this machine may play sound, the run has no reason to say that it is off.
std::string SoundOnThisMachine() {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().starts_with("pcmC")) return "this machine has a sound card";
    if (std::getenv("SDL_AUDIODRIVER")) return "SDL_AUDIODRIVER chooses the sound driver";
    if (std::getenv("PULSE_SERVER")) return "a sound server is named";
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(fs::path(run) / socket, ec)) return "a sound server runs";
    return {};
}

size_t Count(const std::string& log, const std::string& text) {
    size_t n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++n;
    return n;
}

// Without a sound card the sound libraries would print their own complaints before ours.
TEST_F(Program, InAWindowWithoutASoundDeviceOneLineSaysSoundIsOff) {
    if (!EndToEnd::HasVirtualDisplay()) GTEST_SKIP() << "xvfb-run is not installed";
    if (std::string why = SoundOnThisMachine(); !why.empty()) GTEST_SKIP() << why;
    EndToEnd::Outcome run = EndToEnd::Run("--level 1 --frames 30 --data-dir " + dir.string(), EndToEnd::Display::Window);
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(run.Logged("Window opened")) << run.log;
    EXPECT_EQ(Count(run.log, "ALSA"), 0u) << run.log;
    EXPECT_EQ(Count(run.log, "sound is off"), 1u) << run.log;
}

} // namespace
