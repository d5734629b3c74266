// JSON helpers, time texts, day gates and reward timers, the switchable logs, CSV grids, the
// frame-time overlay and line casts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/play/util/cvs_reader.hpp"
#include "game/play/util/date_time_utils.hpp"
#include "game/play/foundation/fps_display.hpp"
#include "game/play/util/json_utils.hpp"
#include "game/play/util/line_cast_helper.hpp"
#include "game/play/util/log_utils.hpp"
#include "game/play/util/string_utils.hpp"
#include "host/core/log.hpp"
#include "host/physics/collider2d.hpp"
#include "host/platform/device_clock.hpp"
#include "host/records/record.hpp"
#include "host/storage/player_settings.hpp"
#include "host/core/test_scene.hpp"
#include "support/temp_assets.hpp"

namespace UtilitiesTest {
// Checks a group of independent helpers: JSON records and text resources, time texts, day gates
// and reward timers, logs, CSV text, the frame-time overlay and line casts. Most tests are tables
// of input and expected text. The timer tests share the Clocks fixture, which replaces the local
// and the UTC clock with two fields the test moves by hand, and their steps build on what earlier
// steps left in the store. Player is the record the JSON tests read and write.
struct Player {
    std::string Name;
    int Level = 0;
    float Score = 0;
    std::vector<std::string> Flags;
};
// The export below writes the fields in the order listed here, under these exact names.
HOST_RECORD(Player, Name, Level, Score, Flags);
} // namespace UtilitiesTest

namespace {

using UtilitiesTest::Player;

// ------------------------------------------------------------------ JSON

TEST(JsonUtils, ReadsAndWritesRecordsAndReportsBadText) {
    // The input has a field the record does not know; it is ignored rather than refused.
    auto good = JsonUtils::ParserDataFromJsonString<Player>(
        R"({"Name": "Lan", "Level": 12, "Score": 4500.5, "Flags": ["vip"], "Unknown": true})");
    ASSERT_TRUE(good) << good.error;
    EXPECT_EQ(good.value->Name, "Lan");
    EXPECT_EQ(good.value->Level, 12);
    EXPECT_FLOAT_EQ(good.value->Score, 4500.5f);
    EXPECT_EQ(good.value->Flags, (std::vector<std::string>{"vip"}));

    auto partial = JsonUtils::ParserDataFromJsonString<Player>(R"({"Name": "Minh"})");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial.value->Level, 0); // missing fields keep their defaults

    Host::LogCapture log;
    // The inputs fail in different ways: no text, text cut short, text that is not JSON, values of
    // the wrong type, and a list where an object is needed. 1.5 for an int is an error, not
    // rounded.
    for (const char* bad :
         {"", "{", "not json", R"({"Name": 5})", R"({"Level": "high"})", R"({"Level": 1.5})", "[1, 2]"}) {
        auto r = JsonUtils::ParserDataFromJsonString<Player>(bad);
        EXPECT_FALSE(r) << bad;
        EXPECT_FALSE(r.error.empty()) << bad;
    }
    EXPECT_TRUE(log.Lines().empty()); // the caller decides what to report

    auto text = JsonUtils::ExportDataString(Player{"Lan", 3, 1.5f, {}});
    ASSERT_TRUE(text);
    // The text has no spaces, and an empty list is written as [] rather than left out.
    EXPECT_EQ(*text.value, R"({"Name":"Lan","Level":3,"Score":1.5,"Flags":[]})");
    EXPECT_FALSE(JsonUtils::ExportDataString(Player{"\xff\xfe", 0, 0, {}})); // not UTF-8
}

TEST(JsonUtils, ReadsTextResources) {
    // Declared before the scene and filled first, so the files exist when the scene starts and are
    // removed only after it has ended.
    GameTest::TempAssets assets;
    assets.Write("resources/config.txt", R"({"Name": "built-in", "Level": 2})");
    assets.Write("resources/broken.json", "{\"Name\": ");
    Host::TestScene scene(assets.Config());
    // Resources are named without their extension.
    EXPECT_EQ(JsonUtils::ParserContentDataToText("config"), R"({"Name": "built-in", "Level": 2})");
    auto record = JsonUtils::ParserDataFromTxtFile<Player>("config");
    ASSERT_TRUE(record);
    EXPECT_EQ(record.value->Level, 2);
    EXPECT_FALSE(JsonUtils::ParserDataFromTxtFile<Player>("broken"));
    auto missing = JsonUtils::ParserDataFromTxtFile<Player>("nothing");
    EXPECT_EQ(missing.error, "no text resource 'nothing'");
    // This path leads back to a file that exists, so the refusal comes from the form of the name,
    // not from a missing file.
    EXPECT_EQ(JsonUtils::ParserContentDataToText("../resources/config"), std::nullopt);
    EXPECT_EQ(JsonUtils::ParserContentDataToText("/etc/hostname"), std::nullopt);
}

// ------------------------------------------------------------------ time texts

TEST(StringUtils, TimeTexts) {
    // 3725 is 1 hour, 2 minutes and 5 seconds; the shorter form leaves the hour out. In negative
    // times each part carries its own sign, as C++ division rounds towards zero: -3725 / 3600 is
    // -1.
    struct Case {
        int seconds;
        const char* timer;
        const char* timer1;
    } cases[] = {
        {0, "00:00:00", "00:00"},     {3725, "01:02:05", "02:05"},
        {90000, "01:00:00", "00:00"}, // a day and an hour: the day is dropped
        {86399, "23:59:59", "59:59"}, {-3725, "-01:-02:-05", "-02:-05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtils::ConvertSecondToTimer(c.seconds), c.timer) << c.seconds;
        EXPECT_EQ(StringUtils::ConvertSecondToTimer1(c.seconds), c.timer1) << c.seconds;
    }
    // 3725.9996 shows as 6 seconds rather than 5, while 0.4 still shows as 0. NaN, infinity and
    // 1e300 give the zero text, since turning them into an integer would be undefined.
    struct DoubleCase {
        double seconds;
        const char* text;
    } doubles[] = {
        {3725, "01h:02m:05s"}, {3725.9996, "01h:02m:06s"}, {0.4, "00h:00m:00s"},
        {NAN, "00h:00m:00s"},  {INFINITY, "00h:00m:00s"},  {1e300, "00h:00m:00s"},
    };
    for (const DoubleCase& c : doubles)
        EXPECT_EQ(StringUtils::ConvertSecondToTimerDouble(c.seconds), c.text) << c.seconds;
}

TEST(StringUtils, DocumentsPathBesideTheDataFolder) {
    // Five characters, the length of "/Data", are cut from the end, then everything from the last
    // slash on, and "/Documents" is added. "/a/b/Data" becomes "/a/b", then "/a", then
    // "/a/Documents".
    struct Case {
        const char* data;
        const char* documents;
    } cases[] = {
        {"/var/mobile/Application/ABC/Game.app/Data", "/var/mobile/Application/ABC/Documents"},
        {"/a/b/Data", "/a/Documents"},
        {"/Data", "/Documents"},
        {"Data", "/Documents"}, // shorter than 5 characters
        {"", "/Documents"},
        {"abcdefgh", "/Documents"}, // no "/" left after the cut
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtils::DocumentsPathFor(c.data), c.documents) << c.data;
    Host::TestScene scene;
    EXPECT_EQ(StringUtils::GetiPhoneDocumentsPath(),
              StringUtils::DocumentsPathFor(scene.GetEngine().Config().assetRoot));
}

// ------------------------------------------------------------------ day gates and reward timers

class Clocks : public testing::Test {
protected:
    // The clocks call back into the fixture, so a test moves time just by assigning local_ or
    // utc_, with no need to inject again.
    Clocks()
        : store_(scene_.GetEngine().Service<Host::PlayerSettings>()),
          clock_(scene_.GetEngine().Service<Host::DeviceClock>()) {
        clock_.Inject([this] { return local_; });
        clock_.InjectUtc([this] { return utc_; });
    }
    Host::TestScene scene_;
    Host::PlayerSettings& store_;
    Host::DeviceClock& clock_;
    Host::LocalDateTime local_{2024, 5, 1, 9, 30, 0};
    // The same moment as local_ when read as UTC: 2024-05-01 09:30:00.
    int64_t utc_ = 1'714'555'800;
};

TEST_F(Clocks, ADayGateOpensOncePerCalendarDay) {
    // The steps run in order on one key, each starting from the day the last one stored. Moving
    // the clock back leaves the later day in place, so returning to that day does not open the
    // gate a second time.
    struct Step {
        Host::LocalDateTime now;
        const char* calls;
        const char* stored;
    } steps[] = {
        {{2024, 5, 1, 9, 30, 0}, "begin", "2024-05-01"},
        {{2024, 5, 1, 23, 59, 59}, "", "2024-05-01"},  // same day
        {{2024, 5, 2, 0, 0, 1}, "next", "2024-05-02"}, // after midnight
        {{2024, 5, 2, 18, 0, 0}, "", "2024-05-02"},
        {{2024, 4, 30, 12, 0, 0}, "", "2024-05-02"}, // clock set back: closed
        {{2024, 5, 2, 12, 0, 0}, "", "2024-05-02"},
        {{2024, 5, 5, 7, 0, 0}, "next", "2024-05-05"}, // days skipped: one call
        {{2025, 1, 1, 0, 0, 0}, "next", "2025-01-01"},
    };
    for (const Step& step : steps) {
        local_ = step.now;
        // Both callbacks add to one text, so a double call or a call of both would show.
        std::string calls;
        Pelmora::DateTimeUtils::NextDay(
            "DailyReward", [&] { calls += "begin"; }, [&] { calls += "next"; });
        EXPECT_EQ(calls, step.calls) << step.now.ToText();
        EXPECT_EQ(store_.GetString("DailyReward"), step.stored) << step.now.ToText();
    }
    // Callbacks may be left out.
    local_ = {2025, 1, 2, 0, 0, 0};
    // The new day is stored even when there is nothing to call.
    Pelmora::DateTimeUtils::NextDay("DailyReward", nullptr, nullptr);
    EXPECT_EQ(store_.GetString("DailyReward"), "2025-01-02");
}

TEST_F(Clocks, AnUnreadableStoredDayCountsAsToday) {
    // The texts are no date at all, a date in another order, a thirteenth month, and a day that
    // February does not have.
    for (const char* stored : {"garbage", "05/01/2024", "2024-13-01", "2024-02-30"}) {
        store_.SetString("fb_nextday", stored);
        local_ = {2024, 5, 1, 9, 0, 0};
        std::string calls;
        Pelmora::DateTimeUtils::NextDay(
            "fb_nextday", [&] { calls += "begin"; }, [&] { calls += "next"; });
        // The bad text is replaced with today and neither callback runs; the gate then works as
        // usual and opens on the next day.
        EXPECT_EQ(calls, "") << stored;
        EXPECT_EQ(store_.GetString("fb_nextday"), "2024-05-01") << stored;
        local_ = {2024, 5, 2, 9, 0, 0};
        Pelmora::DateTimeUtils::NextDay(
            "fb_nextday", [&] { calls += "begin"; }, [&] { calls += "next"; });
        EXPECT_EQ(calls, "next") << stored;
    }
}

TEST_F(Clocks, ARewardTimerAcrossAFakedClock) {
    const char* key = "free_life_1";
    // A missing key gives -1, the same number as one second overdue in the steps below.
    EXPECT_EQ(Pelmora::DateTimeUtils::GetTimeReward(key, 3600), -1); // no text yet
    Pelmora::DateTimeUtils::ResetTimeReward(key);                    // nothing to restart
    EXPECT_FALSE(store_.HasKey(key));

    int rewards = 0;
    auto reward = [&] { ++rewards; };
    // The first call only stores the current UTC second as text; it gives no reward.
    Pelmora::DateTimeUtils::RewardTime(key, 3600, reward); // starts the timer
    EXPECT_EQ(store_.GetString(key), "1714555800");
    EXPECT_EQ(rewards, 0);

    // The time left is 3600 minus the time passed and goes below 0 when overdue, so 3601 gives -1.
    // RewardTime does not restart the timer: the call at 7200 rewards a second time, so a caller
    // that wants one reward has to reset it.
    struct Step {
        int64_t elapsed;
        int left;
        int rewards;
    } steps[] = {
        {100, 3500, 0},
        {3600, 0, 0}, // exactly the time: not yet later
        {3601, -1, 1},
        {7200, -3600, 2},
    };
    for (const Step& step : steps) {
        utc_ = 1'714'555'800 + step.elapsed;
        EXPECT_EQ(Pelmora::DateTimeUtils::GetTimeReward(key, 3600), step.left) << step.elapsed;
        Pelmora::DateTimeUtils::RewardTime(key, 3600, reward);
        EXPECT_EQ(rewards, step.rewards) << step.elapsed;
    }
    EXPECT_EQ(store_.GetString(key), "1714555800"); // the start stays until it is reset

    // Restarts from the current time, 7200 seconds after the first start, so the full 3600 are
    // left again.
    Pelmora::DateTimeUtils::ResetTimeReward(key);
    EXPECT_EQ(Pelmora::DateTimeUtils::GetTimeReward(key, 3600), 3600);
    // The local clock jumping an hour back (daylight-saving ends) or to another zone moves
    // nothing: the timer counts on the UTC clock.
    local_ = local_.AddSeconds(-3600);
    utc_ += 60;
    EXPECT_EQ(Pelmora::DateTimeUtils::GetTimeReward(key, 3600), 3540);
    // Nine hours forward is well past the 3600 seconds, so a timer on the local clock would be due
    // by now.
    local_ = local_.AddSeconds(9 * 3600);
    utc_ += 60;
    EXPECT_EQ(Pelmora::DateTimeUtils::GetTimeReward(key, 3600), 3480);
}

TEST_F(Clocks, AnUnreadableRewardStartCountsAsNowAndCallsNothing) {
    // Besides plain words, the list has a negative number, one too large for 64 bits, and digits
    // followed by letters, which must not be read as 12.
    for (const char* stored : {"2024-05-01 09:30:00", "soon", "-5", "99999999999999999999", "12abc"}) {
        store_.SetString("player_top", stored);
        EXPECT_EQ(Pelmora::DateTimeUtils::GetTimeReward("player_top", 60), 60) << stored;
        int rewards = 0;
        // With a length of -10 even a start of this very second is overdue, so only the unreadable
        // text holds the reward back. The call stores the current time, and the next one, with a
        // readable start, gives the reward.
        Pelmora::DateTimeUtils::RewardTime("player_top", -10, [&] { ++rewards; }); // would be due at once
        EXPECT_EQ(rewards, 0) << stored;
        EXPECT_EQ(store_.GetString("player_top"), std::to_string(utc_)) << stored;
        Pelmora::DateTimeUtils::RewardTime("player_top", -10, [&] { ++rewards; });
        EXPECT_EQ(rewards, 1) << stored;
    }
}

// ------------------------------------------------------------------ logs

TEST(LogUtils, WriteOnlyWhileSwitchedOn) {
    Host::LogCapture log;
    // The switch is static and shared by the whole test program, so the test relies on it starting
    // off and turns it off again below.
    ASSERT_FALSE(LogUtils::ENABLE);
    LogUtils::d("ad loaded");
    LogUtils::e("ad failed");
    EXPECT_TRUE(log.Lines().empty());
    LogUtils::ENABLE = true;
    LogUtils::d("ad loaded");
    LogUtils::e("ad failed");
    LogUtils::ENABLE = false;
    EXPECT_TRUE(log.Contains(Host::LogLevel::Info, "ad loaded"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "ad failed"));

    log.Clear();
    // This switch starts on, the opposite of the one above, and is likewise put back after use.
    ASSERT_TRUE(Pelmora::D::DEBUG);
    Pelmora::D::Log("a");
    Pelmora::D::LogWarning("b");
    Pelmora::D::LogError("c");
    Pelmora::D::DEBUG = false;
    Pelmora::D::Log("hidden");
    Pelmora::D::DEBUG = true;
    // Exactly three lines show that "hidden" was not written.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[1].level, Host::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[2].level, Host::LogLevel::Error);
}

// ------------------------------------------------------------------ CSV

TEST(CVSReader, SplitsRowsAndCells) {
    using Grid = Pelmora::CVSReader::Grid;
    // A line break ends a row and does not start another, so a trailing one adds nothing, while an
    // empty line is a row with one empty cell. Inside quotes a comma is plain text and a doubled
    // quote stands for one. A quote that is never closed takes the rest of the text.
    struct Case {
        const char* text;
        Grid grid;
    } cases[] = {
        {"a,b,c\n1,2,3", {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        {R"(name,"says ""hi"", then goes",3)", {{"name", R"(says "hi", then goes)", "3"}}},
        {",\n\n", {{"", ""}, {""}}},
        {"", {}},
        {R"("open quote,never closed)", {{"open quote,never closed"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pelmora::CVSReader::SplitCsvGrid(c.text), c.grid) << c.text;
    Host::LogCapture log;
    Pelmora::CVSReader::DebugOutputGrid({{"a", "b"}, {"1"}});
    // Each cell is followed by a bar and each row by a line break, including the last ones.
    EXPECT_TRUE(log.Contains("a|b|\n1|\n"));
}

// ------------------------------------------------------------------ overlay and line casts

TEST(FPSDisplay, SmoothsTheFrameTime) {
    char text[64];
    FPSDisplay::FormatText(1.0f / 60, text, sizeof text);
    EXPECT_STREQ(text, "16.7 ms (60 fps)");
    // A frame time of 0 must show 0 fps rather than the result of dividing by it.
    FPSDisplay::FormatText(0, text, sizeof text);
    EXPECT_STREQ(text, "0.0 ms (0 fps)");

    Host::TestScene scene;
    auto& fps = scene.Create("Fps").AddComponent<FPSDisplay>();
    scene.Step();
    // The value starts at 0 and moves a tenth of the remaining difference in a frame, so one frame
    // of 1/60 second leaves it at 0.1/60.
    EXPECT_NEAR(fps.deltaTime, 0.1f / 60, 1e-6f); // 10 % of the way
    // After 201 frames the gap has shrunk by 0.9 to the power 201, far below the tolerance.
    scene.Step(200);
    EXPECT_NEAR(fps.deltaTime, 1.0f / 60, 1e-5f);
    scene.GetEngine().TimeScale(0); // paused: still the real frame time
    scene.Step(10);
    EXPECT_NEAR(fps.deltaTime, 1.0f / 60, 1e-5f);
}

TEST(LineCastHelper, CastsARowOfVerticalLinesAcrossABox) {
    Host::TestScene scene;
    auto& area = scene.Create("Area");
    area.Transform().Position({2, 10, 0});
    auto& box = area.AddComponent<Host::BoxCollider2D>();
    box.Size({4, 1}); // x from 0 to 4
    area.Layer(2);    // out of the default mask
    auto& post = scene.Create("Post");
    post.Transform().Position({1, 0, 0});
    // The post spans x from 0.9 to 1.1 and y from -2 to 2, so it stands across the path of the
    // vertical lines cast from 5 to -5.
    post.AddComponent<Host::BoxCollider2D>().Size({0.2f, 4});
    scene.Step();

    std::vector<std::string> seen;
    // The callback also runs for a line that meets nothing, with a hit that tests false. Four
    // characters keep two decimals: 1.000000 becomes 1.00.
    auto record = [&](const Host::RaycastHit2D& hit) {
        seen.push_back(hit ? hit.GameObject()->Name() + "@" + std::to_string(hit.point.x).substr(0, 4)
                           : "miss");
    };
    // Three lines over a width of 4 stand 1 apart from the left edge, so the last is at x = 2 and
    // the right edge gets none.
    LineCastHelper::CreateLines(box, 3, 5, -5, Host::Physics2D::kDefaultRaycastLayers, record, true);
    // Lines at x = 0, 4/4 and 8/4: only the middle one meets the post.
    EXPECT_EQ(seen, (std::vector<std::string>{"miss", "Post@1.00", "miss"}));
    seen.clear();
    // A count of zero or below casts nothing and does not run the callback.
    LineCastHelper::CreateLines(box, 0, 5, -5, Host::Physics2D::kDefaultRaycastLayers, record);
    LineCastHelper::CreateLines(box, -2, 5, -5, Host::Physics2D::kDefaultRaycastLayers, record);
    EXPECT_TRUE(seen.empty());
    // This line runs from left to right and meets the post at its left side, 1 - 0.1 = 0.9. The
    // same cast with no callback is allowed and adds nothing.
    LineCastHelper::CreateLine(-3, 0, 3, 0, Host::Physics2D::kDefaultRaycastLayers, record);
    LineCastHelper::CreateLine(-3, 0, 3, 0, Host::Physics2D::kDefaultRaycastLayers, nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"Post@0.90"}));
}

} // namespace
