// The program itself on the sample scene: headless with a screenshot, and with a real window
// under a virtual display.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "host/render/texture.hpp"
#include "virtual_display.hpp"

namespace {
namespace fs = std::filesystem;

// The torvik program of the same build: <build>/game/torvik beside <build>/tests/host_tests.
// A file in the temporary folder that no other test process (another build's run) shares.
fs::path TempFile(const std::string& name) {
    // The process id keeps test runs that overlap from writing to each other's files.
    return fs::temp_directory_path() / ("torvik_" + std::to_string(getpid()) + "_" + name);
}

// Goes up two folders from the running test: /b/tests/host_tests gives /b/game/torvik. If the link
// cannot be read the path is empty, so it does not exist and the tests skip.
fs::path Program() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path().parent_path() / "game" / "torvik";
}

// Runs a shell command and collects standard output and standard error together. Returns the exit
// code, or -1 if the pipe could not be opened or the command did not exit normally. The output is
// cleared first, so a string used for two runs holds just the second one's text.
int RunCommand(const std::string& command, std::string& output) {
    output.clear();
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::array<char, 512> buf{};
    // Reads to the end before pclose, so that the command can write all its output. A line longer
    // than the buffer arrives in pieces, which are joined again here.
    while (fgets(buf.data(), static_cast<int>(buf.size()), p))
        output += buf.data();
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Counts the matching pixels in a rectangle whose right and bottom edges are excluded, so 0, 0,
// 1280, 720 covers a whole frame without reading past it.
int Count(const Host::Texture& t, int x0, int y0, int x1, int y1, bool (*match)(Host::Color32)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (match(t.GetPixel(x, y))) ++n;
    return n;
}

// A threshold, so that nearly white pixels of the label count too. The colours below must match
// exactly, alpha included.
bool White(Host::Color32 c) {
    return c.r > 230 && c.g > 230 && c.b > 230;
}
bool HeroOrange(Host::Color32 c) {
    return c == Host::Color32{255, 112, 67, 255};
}
bool CoinYellow(Host::Color32 c) {
    return c == Host::Color32{255, 213, 79, 255};
}
bool ButtonBlue(Host::Color32 c) {
    return c == Host::Color32{30, 136, 229, 255};
}
bool Grass(Host::Color32 c) {
    return c == Host::Color32{76, 175, 80, 255};
}

// What the sample shows, whatever the frame: sky, ground, hero, coin, title and button.
void ExpectSampleVisible(const Host::Texture& shot) {
    // The regions below are fixed pixel positions for this size. A failed ASSERT leaves just this
    // function, not the test that called it.
    ASSERT_EQ(shot.Width(), 1280);
    ASSERT_EQ(shot.Height(), 720);
    EXPECT_EQ(shot.GetPixel(20, 300), (Host::Color32{107, 173, 235, 255})) << "sky";
    // The counts are lower limits set well below the area searched, here 5000 of 25600 pixels, so
    // that they hold at different points of the animation.
    EXPECT_GT(Count(shot, 0, 570, 1280, 590, Grass), 5000) << "the tiled ground";
    EXPECT_GT(Count(shot, 360, 420, 490, 580, HeroOrange), 2000) << "the animated hero";
    // The coin moves, so the whole frame is searched for it.
    EXPECT_GT(Count(shot, 0, 0, 1280, 720, CoinYellow), 200) << "the tweened coin";
    EXPECT_GT(Count(shot, 280, 30, 1000, 100, White), 1500) << "the title label";
    EXPECT_GT(Count(shot, 500, 590, 780, 690, ButtonBlue), 10000) << "the button";
}

TEST(SampleScene, HeadlessScreenshotShowsTheSpritesAndTheLabel) {
    fs::path program = Program();
    if (!fs::exists(program)) GTEST_SKIP() << "no program at " << program;
    fs::path shot = TempFile("sample_headless.png");
    // Removes any older file of that name, so that the image loaded below must come from this run.
    fs::remove(shot);
    std::string out;
    int rc = RunCommand(
        program.string() + " --headless --scene Sample --frames 120 --screenshot " + shot.string(), out);
    ASSERT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("Screenshot written to " + shot.string()), std::string::npos) << out;
    auto image = Host::Texture::LoadFile(shot.string());
    ASSERT_TRUE(image);
    ExpectSampleVisible(*image);
}

TEST(SampleScene, ABadInputScriptStopsTheProgramWithTheLine) {
    fs::path program = Program();
    if (!fs::exists(program)) GTEST_SKIP() << "no program at " << program;
    fs::path script = TempFile("sample_bad_input.txt");
    FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("1 key down Z\n2 key hold Z\n", f);
    // Closing flushes the text to the file before the program reads it.
    std::fclose(f);
    std::string out;
    int rc = RunCommand(program.string() + " --headless --scene Sample --frames 5 --input " + script.string(),
                        out);
    EXPECT_EQ(rc, 2);
    EXPECT_NE(out.find(script.string() + ":2: expected: <frame> key down|up <KeyName>"), std::string::npos)
        << out;
}

TEST(SampleScene, OpensARealWindowUnderAVirtualDisplay) {
    fs::path program = Program();
    if (!fs::exists(program)) GTEST_SKIP() << "no program at " << program;
    if (!VirtualDisplay::Available()) GTEST_SKIP() << "xvfb-run is not installed";
    fs::path shot = TempFile("sample_window.png");
    fs::remove(shot);
    // The display prefix is joined straight to the program path, so it has to end with its own
    // separator.
    std::string command =
        VirtualDisplay::Command(120) + program.string() + " --scene Sample --frames 30 --screenshot " + shot.string();
    std::string out;
    int rc = RunCommand(command, out);
    ASSERT_EQ(rc, 0) << out;
    // A headless run could produce the same picture; this message shows that a window was really
    // opened.
    EXPECT_NE(out.find("Window opened: 1280x720"), std::string::npos) << out;
    auto image = Host::Texture::LoadFile(shot.string());
    ASSERT_TRUE(image) << out;
    ExpectSampleVisible(*image);
}

// Xvfb has no graphics card: the window's frames are drawn by the host's own blitter and shown
// through one streaming texture, and they are the frames a headless run draws, pixel for pixel.
TEST(SampleScene, AWindowWithoutAGraphicsCardShowsTheHeadlessFrame) {
    fs::path program = Program();
    if (!fs::exists(program)) GTEST_SKIP() << "no program at " << program;
    if (!VirtualDisplay::Available()) GTEST_SKIP() << "xvfb-run is not installed";
    // A script makes the window step by 1/60 s, as headless runs do.
    fs::path script = TempFile("sample_steps.txt");
    // Opened and closed without writing: an empty script, which sends no input.
    FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    // Both runs share the scene, frame count, seed, data folder and script, so their own arguments
    // differ only in --headless and the screenshot path.
    const std::string common =
        " --scene Sample --frames 40 --seed 3 --data-dir :memory: --input " + script.string() + " --screenshot ";
    fs::path headless = TempFile("sample_steps_headless.png");
    fs::path window = TempFile("sample_steps_window.png");
    std::string out;
    ASSERT_EQ(RunCommand(program.string() + " --headless" + common + headless.string(), out), 0) << out;
    ASSERT_EQ(RunCommand(VirtualDisplay::Command(120) + program.string() + common + window.string(), out), 0) << out;
    // The output now holds the window run alone, since RunCommand cleared the headless run's text.
    EXPECT_NE(out.find("not accelerated: drawn by the host into one streaming texture"), std::string::npos) << out;
    auto a = Host::Texture::LoadFile(headless.string()), b = Host::Texture::LoadFile(window.string());
    ASSERT_TRUE(a && b) << out;
    // The sizes must agree first, because the loop reads both images at the same coordinates.
    ASSERT_EQ(a->Width(), b->Width());
    ASSERT_EQ(a->Height(), b->Height());
    // Differences are counted and reported once; an EXPECT for each pixel could print hundreds of
    // thousands of failures.
    int differing = 0;
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x)
            if (a->GetPixel(x, y) != b->GetPixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
}

} // namespace
