// Opening outside addresses: only https, and without a window only logged.
#include "host/platform/open_url.hpp"

#include <gtest/gtest.h>

#include "host/core/log.hpp"
#include "host/core/test_scene.hpp"

namespace {

TEST(OpenURL, HeadlessLogsAnHttpsAddressInsteadOfOpeningIt) {
    Host::TestScene scene;
    Host::LogCapture log;
    // Without a window nothing is opened, yet an accepted address still returns true.
    EXPECT_TRUE(Host::OpenURL("https://store.example/app?id=torvik"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Info, "Open URL: https://store.example/app?id=torvik"));
}

TEST(OpenURL, RefusesEverythingButAPlainHttpsAddress) {
    Host::TestScene scene;
    // The list mixes wrong or absent schemes, missing hosts, white space and shell characters.
    for (const char* url : {"http://store.example/app", "file:///etc/passwd", "javascript:alert(1)", "https://",
                            "https:///path", "https://a b", "https://a\n.example", "https://a.example/$(reboot)'",
                            "store.example", ""}) {
        // A new capture per address keeps an earlier warning from satisfying this check.
        Host::LogCapture log;
        EXPECT_FALSE(Host::OpenURL(url)) << url;
        EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "Open URL refused: only https addresses are opened")) << url;
        // The colon matters: the refusal begins with "Open URL refused", which this search text
        // does not match.
        EXPECT_FALSE(log.Contains("Open URL: ")) << url;
    }
}

} // namespace
