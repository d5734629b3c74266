/*
 * Checks random numbers, generated ids, local and UTC time, calendar arithmetic, and the device's
 * type and screen. The clock and device tests inject known values into an engine service, read
 * them back, then return to the system source and read again. The random and calendar tests
 * compare against fixed results or limits, so the same input must give the same answer on any
 * platform.
 */
#include <gtest/gtest.h>

#include <climits>
#include <regex>
#include <set>

#include "host/platform/device_clock.hpp"
#include "host/platform/device_info.hpp"
#include "host/platform/guid.hpp"
#include "host/platform/random.hpp"
#include "host/core/test_scene.hpp"

namespace {

TEST(Random, TheSeedFixesTheSequenceOnEveryPlatform) {
    Host::EngineConfig config;
    config.seed = 42;
    config.dataDir = ":memory:";
    Host::TestScene a(config), b(config);
    auto& ra = a.GetEngine().Service<Host::Random>();
    auto& rb = b.GetEngine().Service<Host::Random>();
    EXPECT_EQ(ra.SeedValue(), 42u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(ra.NextUInt(), rb.NextUInt());

    // The generator and its seeding are ours: these numbers must not change, or recorded
    // runs stop replaying.
    Host::Random r(1);
    // These draws depend on their order: the 14 below is what Range makes of the generator's state
    // after two NextUInt calls.
    EXPECT_EQ(r.NextUInt(), 1695105466u);
    EXPECT_EQ(r.NextUInt(), 1423115009u);
    EXPECT_EQ(r.Range(0, 100), 14);

    Host::Random other(2);
    r.Seed(1);
    EXPECT_NE(r.NextUInt(), other.NextUInt());
}

TEST(Random, IntegerRangesLeaveOutTheirUpperEnd) {
    Host::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
    // An empty or reversed integer range has no valid result, so the first argument comes back.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width INT_MAX - INT_MIN is 4294967295, too large for an int; a signed subtraction
        // would overflow.
        int v = r.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, RealRangesHoldBothEnds) {
    Host::Random r(9);
    // Start at the opposite ends so the first draw replaces them. With 5000 draws, missing the
    // lowest or highest hundredth is practically impossible.
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        float v = r.Range(0.1f, 0.7f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.7f);
        float reversed = r.Range(3.0f, -3.0f);
        ASSERT_GE(reversed, -3.0f);
        ASSERT_LE(reversed, 3.0f);
        float u = r.Value();
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
    // A NaN upper bound gives back the lower one, and an infinite lower bound gives 0, so no NaN
    // or infinity comes out of either call.
    EXPECT_EQ(r.Range(1.0f, std::nanf("")), 1.0f);
    EXPECT_EQ(r.Range(-INFINITY, 1.0f), 0.0f);
}

TEST(Guid, IsVersionFourTextAndUnique) {
    // The third group starts with the version digit 4 and the fourth with one of the variant
    // digits 8, 9, a or b.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        std::string g = Host::NewGuid();
        ASSERT_TRUE(std::regex_match(g, form)) << g;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(DeviceClock, AnInjectedClockStandsInForTheDevice) {
    Host::TestScene scene;
    auto& clock = scene.GetEngine().Service<Host::DeviceClock>();
    Host::LocalDateTime now{2024, 2, 28, 23, 59, 30};
    // The clock calls the function when it is read and the capture is by reference, so changing
    // now moves the clock: 23:59:30 plus 60 s is 00:00:30 on the leap day.
    clock.Inject([&] { return now; });
    EXPECT_EQ(clock.Now(), now);
    now = now.AddSeconds(60);
    EXPECT_EQ(clock.Now(), (Host::LocalDateTime{2024, 2, 29, 0, 0, 30}));
    clock.UseSystemClock();
    Host::LocalDateTime before = Host::DeviceClock::SystemNow();
    Host::LocalDateTime got = clock.Now();
    EXPECT_TRUE(got.IsValid());
    EXPECT_GE(got, before);
}

TEST(DeviceClock, TheUtcClockIsInjectedApartFromTheLocalOne) {
    Host::TestScene scene;
    auto& clock = scene.GetEngine().Service<Host::DeviceClock>();
    int64_t utc = 1'714'571'107;
    clock.InjectUtc([&] { return utc; });
    // A local clock set back an hour (daylight-saving ends) leaves the UTC clock alone.
    clock.Inject([] { return Host::LocalDateTime{2024, 10, 27, 2, 0, 0}; });
    EXPECT_EQ(clock.UtcSeconds(), 1'714'571'107);
    utc += 5;
    EXPECT_EQ(clock.UtcSeconds(), 1'714'571'112);
    // One call drops both injected clocks, the UTC one included.
    clock.UseSystemClock();
    int64_t before = Host::DeviceClock::SystemUtcSeconds();
    EXPECT_GE(clock.UtcSeconds(), before);
    EXPECT_GT(before, 1'700'000'000); // after November 2023
}

TEST(LocalDateTime, CalendarArithmetic) {
    // The pairs sit on calendar edges: 2100 divides by 100 but not by 400 and so has no 29
    // February, while 2000 has one; 25 hours back from 10:00 on 1 May is 09:00 on 30 April.
    struct Case {
        Host::LocalDateTime from;
        int64_t seconds;
        Host::LocalDateTime to;
    } cases[] = {
        {{2023, 12, 31, 23, 59, 59}, 1, {2024, 1, 1, 0, 0, 0}},
        {{2024, 2, 28, 12, 0, 0}, 86400, {2024, 2, 29, 12, 0, 0}},
        {{2023, 2, 28, 12, 0, 0}, 86400, {2023, 3, 1, 12, 0, 0}},
        {{2100, 2, 28, 0, 0, 0}, 86400, {2100, 3, 1, 0, 0, 0}},
        {{2000, 2, 28, 0, 0, 0}, 86400, {2000, 2, 29, 0, 0, 0}},
        {{1970, 1, 1, 0, 0, 0}, -1, {1969, 12, 31, 23, 59, 59}},
        {{2024, 5, 1, 10, 0, 0}, -3600 * 25, {2024, 4, 30, 9, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.from.AddSeconds(c.seconds), c.to) << c.from.ToText();
        EXPECT_EQ(c.to.ToSeconds() - c.from.ToSeconds(), c.seconds);
    }
    EXPECT_EQ((Host::LocalDateTime{2024, 5, 1, 13, 45, 7}).Date(),
              (Host::LocalDateTime{2024, 5, 1, 0, 0, 0}));
    EXPECT_LT((Host::LocalDateTime{2024, 5, 1, 23, 0, 0}), (Host::LocalDateTime{2024, 5, 2, 0, 0, 0}));
}

TEST(LocalDateTime, TextRoundTripsAndRejectsAnythingElse) {
    Host::LocalDateTime t{2024, 5, 1, 13, 45, 7};
    EXPECT_EQ(t.ToText(), "2024-05-01 13:45:07");
    EXPECT_EQ(t.DateText(), "2024-05-01");
    EXPECT_EQ(Host::LocalDateTime::Parse(t.ToText()), t);
    EXPECT_EQ(Host::LocalDateTime::Parse(t.DateText()), t.Date());
    EXPECT_EQ(Host::LocalDateTime::Parse("2024-02-29"), (Host::LocalDateTime{2024, 2, 29}));
    // Parsing demands the exact widths, separators and ranges of ToText or DateText: no
    // single-digit month, 24th hour, T separator, sign or trailing space, and no day that the
    // month lacks.
    for (const char* bad : {"", "2024-5-1", "2024-13-01", "2023-02-29", "2024-04-31", "2024-05-01 24:00:00",
                            "2024-05-01 12:60:00", "2024-05-01T13:45:07", "2024-05-01 13:45:07 ",
                            "05/01/2024", "+024-05-01", "2024-05-01 13:45:0x"})
        EXPECT_FALSE(Host::LocalDateTime::Parse(bad)) << bad;
}

} // namespace

namespace {

TEST(DeviceInfo, AHandheldWithASquarishScreenIsATablet) {
    // The long side over the short side decides: 1920/1080 is 1.78 and a phone, 2560/1600 is 1.6
    // and a tablet, so the limit lies between them. Taking the long side first makes the way it is
    // held irrelevant.
    struct Case {
        Host::DeviceType type;
        int width, height;
        bool tablet;
    } cases[] = {
        {Host::DeviceType::Handheld, 2400, 1080, false}, // 20:9 phone
        {Host::DeviceType::Handheld, 1080, 1920, false}, // 16:9 phone held upright
        {Host::DeviceType::Handheld, 2560, 1600, true},  // 16:10 tablet
        {Host::DeviceType::Handheld, 1536, 2048, true},  // 4:3 tablet upright
        {Host::DeviceType::Desktop, 1600, 1200, false},  // a 4:3 monitor is no tablet
    };
    Host::TestScene scene;
    auto& device = scene.GetEngine().Service<Host::DeviceInfo>();
    for (const Case& c : cases) {
        device.Inject({c.type, Host::RuntimePlatform::Android, "Any", c.width, c.height});
        EXPECT_EQ(device.IsTablet(), c.tablet) << c.width << "x" << c.height;
    }
    device.UseSystem(); // the build machine: a desktop with the render target's screen
    EXPECT_EQ(device.Type(), Host::DeviceType::Desktop);
    EXPECT_EQ(device.ScreenWidth(), 1280);
    EXPECT_EQ(device.ScreenHeight(), 720);
}

} // namespace
