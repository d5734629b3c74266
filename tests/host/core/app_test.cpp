// The program's flags and the start of its main loop, in process.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "host/core/app.hpp"
#include "host/core/log.hpp"

namespace {

// A command line that must be refused, the highest level allowed while reading it, and the exact
// message. Comparing whole messages keeps the flag, the range and the rejected text in what the
// user reads.
struct Refused {
    std::vector<std::string> args;
    int maxLevel;
    std::string error;
};

TEST(AppFlagsParse, RefusesWhatItCannotUseWithTheReason) {
    // Stands for no limit on the level. It also changes the wording: without a limit the message
    // names just the bound that was broken, and with one it gives the range, as in "from 1 to 33".
    constexpr int kAny = std::numeric_limits<int>::max();
    const std::vector<Refused> cases = {
        {{"--level", "0"}, kAny, "--level needs a whole number of at least 1, not '0'"},
        // 2^32 + 1 wraps to 1 in an int: it must not play level 1.
        {{"--level", "4294967297"}, kAny, "--level needs a whole number of at most 2147483647, not '4294967297'"},
        {{"--level", "4294967297"}, 33, "--level needs a whole number from 1 to 33, not '4294967297'"},
        {{"--level", "99999999999999999999"}, 33, "--level needs a whole number from 1 to 33, not '99999999999999999999'"},
        {{"--level", "34"}, 33, "--level needs a whole number from 1 to 33, not '34'"},
        {{"--level", "0"}, 33, "--level needs a whole number from 1 to 33, not '0'"},
        {{"--level", "3x"}, 33, "--level needs a whole number from 1 to 33, not '3x'"},
        {{"--level", ""}, 33, "--level needs a whole number from 1 to 33, not ''"},
        {{"--level"}, 33, "--level needs a value (N)"},
        {{"--frames", "-1"}, kAny, "--frames needs a whole number of at least 0, not '-1'"},
        {{"--frames", "99999999999999999999"}, kAny,
         "--frames needs a whole number of at most 9223372036854775807, not '99999999999999999999'"},
        {{"--seed", "-1"}, kAny, "--seed needs a whole number of at least 0, not '-1'"},
        {{"--input"}, kAny, "--input needs a value (FILE)"},
        {{"--levels", "2"}, kAny, "unknown flag '--levels'"},
    };
    for (const Refused& c : cases) {
        // Fresh for each case, so that a message left from the case before cannot pass for this
        // one.
        std::string error;
        EXPECT_FALSE(Host::ParseAppOptions(c.args, error, {.maxLevel = c.maxLevel})) << c.args[0];
        EXPECT_EQ(error, c.error);
    }
}

TEST(AppFlagsParse, NumbersAreKeptWholeToTheirLimits) {
    std::string error;
    // Each value is the largest its option accepts: the level limit itself, 2^63 - 1 frames and
    // 2^64 - 1 for the seed. Reading any of them through a narrower type or a floating-point
    // number would change it. The frames check needs a long of 64 bits.
    auto o = Host::ParseAppOptions({"--level", "33", "--frames", "9223372036854775807", "--seed",
                                    "18446744073709551615"},
                                   error, {.maxLevel = 33});
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->level, 33);
    EXPECT_EQ(o->frames, std::numeric_limits<long>::max());
    EXPECT_EQ(o->seed, std::numeric_limits<uint64_t>::max());
}

// The help is written from the flag table, so every flag in it must parse.
TEST(AppFlagsParse, EveryFlagOfTheTableIsAccepted) {
    for (const Host::AppFlag& f : Host::AppFlags()) {
        std::vector<std::string> args = {std::string(f.name)};
        // "1" serves as a number and as a file name alike, so one value suits the flags that take
        // one.
        if (!f.value.empty()) args.push_back("1");
        std::string error;
        EXPECT_TRUE(Host::ParseAppOptions(args, error)) << f.name << ": " << error;
        if (!f.shortName.empty()) {
            // Tried without a value, so a short name in the table has to belong to a flag that
            // takes none.
            EXPECT_TRUE(Host::ParseAppOptions({std::string(f.shortName)}, error)) << error;
        }
    }
}

// Options for running the whole program inside the test process, without a window and on the test
// assets. Tests set frames themselves, as leaving it empty means running until stopped.
Host::AppOptions Headless() {
    Host::AppOptions o;
    o.headless = true;
    o.dataDir = ":memory:";
    o.assetRoot = TORVIK_TEST_ASSETS;
    return o;
}

TEST(AppRun, ARefusalOfTheCheckEndsTheRunBeforeSetup) {
    Host::AppHooks hooks;
    bool setUp = false;
    // A text returned from the check is the reason for refusing the run. It is logged as an error,
    // and RunApp returns 2.
    hooks.check = [](Host::Engine&, const Host::AppOptions&) { return std::string("level 7 is not built"); };
    hooks.setup = [&](Host::Engine&, const Host::AppOptions&) { setUp = true; };
    Host::LogCapture log;
    Host::AppOptions o = Headless();
    // Keeps the test from running forever should the refusal ever be ignored.
    o.frames = 1;
    EXPECT_EQ(Host::RunApp(o, hooks), 2);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "level 7 is not built"));
    EXPECT_FALSE(setUp);
}

TEST(AppRun, AHeadlessRunWithoutFramesSaysItRunsUntilStopped) {
    struct Case {
        std::optional<long> frames;
        bool said;
    };
    // The message depends on frames being empty, so both cases stop through the same Quit and
    // differ in that option alone.
    for (Case c : {Case{std::nullopt, true}, Case{3, false}}) {
        Host::AppHooks hooks;
        // The run ends at its first frame, as a stopped one does.
        hooks.setup = [](Host::Engine& engine, const Host::AppOptions&) { engine.Quit(); };
        Host::AppOptions o = Headless();
        o.frames = c.frames;
        Host::LogCapture log;
        EXPECT_EQ(Host::RunApp(o, hooks), 0);
        EXPECT_EQ(log.Contains(Host::LogLevel::Info, "Running headless until stopped (Ctrl+C or SIGTERM)"), c.said)
            << c.said;
    }
}

} // namespace
