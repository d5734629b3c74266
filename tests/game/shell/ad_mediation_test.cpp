// The ad mediation's rules: which interstitial, rewarded video and banner a screen action gets,
// by the remote configuration's counters, quotas and switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell_fixture.hpp"

namespace {

using ShellTest::AdsScene;
using ShellTest::Document;
using ShellTest::Switches;

// A plain video list for the tests that are about interstitials or banners and only need the
// document to be complete.
const char* kVideos = R"([{"mediation": "admob", "view": 1, "priority": 1}])";

// ---------------------------------------------------------------- interstitials

struct InterCase {
    const char* name;
    const char* inters; // the document's list
    std::vector<int> shownOn; // occasions (1-based, of 9) that show an interstitial
};
// GoogleTest finds PrintTo by argument-dependent lookup and prints the case's name in its messages
// instead of the struct's raw bytes.
void PrintTo(const InterCase& c, std::ostream* os) { *os << c.name; }

// The table's cases run as suite Table/InterCounter. The plain TESTs named InterCounter further
// down form a suite of their own and do not use this class.
class InterCounter : public testing::TestWithParam<InterCase> {};

// An entry's count goes down with each occasion, and the interstitial is due when it runs out;
// then it starts again. With 3 the occasions leave 2, 1 and then the show, so of nine the 3rd, 6th
// and 9th are served.
TEST_P(InterCounter, ShowsOnEveryNthOccasionOfItsAction) {
    AdsScene s;
    s.Publish(Document(Switches(false, true, false), GetParam().inters, kVideos));
    std::vector<int> shown;
    for (int occasion = 1; occasion <= 9; ++occasion) {
        s.ads->ShowInter("lose");
        if (s.TakeShown() == "admob") shown.push_back(occasion);
    }
    EXPECT_EQ(shown, GetParam().shownOn);
}

// Counts of 0 and -2 behave like 1 and show on each occasion, while -1 turns the action off. An
// action without an entry of exactly the same spelling shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, InterCounter,
    testing::Values(InterCase{"Three", R"([{"action": "lose", "count": 3}])", {3, 6, 9}},
                    InterCase{"One", R"([{"action": "lose", "count": 1}])", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                    InterCase{"Zero", R"([{"action": "lose", "count": 0}])", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                    InterCase{"MinusTwo", R"([{"action": "lose", "count": -2}])", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                    InterCase{"Never", R"([{"action": "lose", "count": -1}])", {}},
                    InterCase{"NoEntry", R"([{"action": "win", "count": 1}])", {}},
                    InterCase{"ActionIsCaseSensitive", R"([{"action": "Lose", "count": 1}])", {}}));

struct OrderCase {
    const char* name;
    // Passed on as the fourth switch; it puts the second network ahead of the first.
    bool revert;
    bool firstReady, secondReady;
    const char* shown;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class InterOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(InterOrder, TriesTheNetworksInTheConfiguredOrder) {
    const OrderCase& c = GetParam();
    // Whether a network has an ad is set in this function because the ads are asked for while the
    // scene is being built; afterwards it would be too late for the first load.
    AdsScene s([&](AdsScene& a) {
        a.first->interstitialFills = c.firstReady;
        a.second->fills = c.secondReady;
    });
    s.Publish(Document(Switches(false, true, false, c.revert), R"([{"action": "menu", "count": 1}])", kVideos));
    s.ads->ShowInter("menu");
    EXPECT_EQ(s.TakeShown(), c.shown);
}

// The order is only a preference: whichever network comes first, the other one serves when the
// first choice has nothing loaded. An empty name means that no interstitial was shown.
INSTANTIATE_TEST_SUITE_P(Table, InterOrder,
                         testing::Values(OrderCase{"FirstNetworkFirst", false, true, true, "admob"},
                                         OrderCase{"SecondWhenFirstIsNotLoaded", false, false, true, "arcus"},
                                         OrderCase{"RevertedSecondFirst", true, true, true, "arcus"},
                                         OrderCase{"RevertedWithOnlyTheFirstLoaded", true, true, false, "admob"},
                                         OrderCase{"NeitherReady", false, false, false, ""}));

// The count goes 2, 1 and then back to 2, although the second occasion had no ad to show. The
// missed turn is not made up on the next occasion; it takes two more to come round again.
TEST(InterCounter, StartsAgainFromTheServerCountWhenNoAdWasReady) {
    AdsScene s([](AdsScene& a) {
        a.first->interstitialFills = false;
        a.second->fills = false;
    });
    s.Publish(Document(Switches(false, true, false), R"([{"action": "lose", "count": 2}])", kVideos));
    Host::LogCapture log;
    s.ads->ShowInter("lose");
    EXPECT_EQ(s.ads->Inters[0].count, 1);
    s.ads->ShowInter("lose");
    EXPECT_EQ(s.ads->Inters[0].count, 2);
    EXPECT_TRUE(log.Contains("SHOW INTER : lose || 2"));
}

// The other two switches are on, so only the interstitial switch can be the cause. The count of 1
// would be due at once, and its staying at 1 shows that the call was not counted.
TEST(InterCounter, InterstitialsOffShowNothingAndCountNothing) {
    AdsScene s;
    s.Publish(Document(Switches(true, false, true), R"([{"action": "lose", "count": 1}])", kVideos));
    s.ads->ShowInter("lose");
    EXPECT_EQ(s.TakeShown(), "");
    EXPECT_EQ(s.ads->Inters[0].count, 1);
}

// ---------------------------------------------------------------- rewarded videos

TEST(VideoQuota, RunsThroughThePrioritiesAndStartsAgain) {
    AdsScene s;
    // Listed out of priority order: the mediation sorts them.
    s.Publish(Document(Switches(false, false, true), "[]",
                       R"([{"mediation": "arcus", "view": 2, "priority": 2},
                           {"mediation": "admob", "view": 3, "priority": 1}])"));
    Host::LogCapture log;
    std::vector<std::string> served;
    for (int i = 0; i < 7; ++i) {
        // A request with no video loaded would still spend a view and shift the sequence, so
        // readiness is checked before each one.
        ASSERT_TRUE(s.ads->IsVideoLoaded());
        s.ads->ShowRewardVideo(5);
        served.push_back(s.TakeShown());
    }
    // Three views for priority 1, then two for priority 2. That spends both quotas, so they are
    // refilled once and requests six and seven go to admob again.
    EXPECT_EQ(served, (std::vector<std::string>{"admob", "admob", "admob", "arcus", "arcus", "admob", "admob"}));
    EXPECT_TRUE(log.Contains("VIDEO : arcus || 0"));
    EXPECT_EQ(log.Count("VIDEO RESET: admob || 3"), 1);
    EXPECT_EQ(log.Count("VIDEO RESET: arcus || 2"), 1);
}

// Only admob is listed, yet arcus serves the request: the fallback does not need an entry of its
// own in the list.
TEST(VideoQuota, EachNetworkFallsBackOnTheOther) {
    AdsScene s([](AdsScene& a) { a.first->rewardedFills = false; });
    s.Publish(Document(Switches(false, false, true), "[]", R"([{"mediation": "admob", "view": 5, "priority": 1}])"));
    s.ads->ShowRewardVideo(5);
    EXPECT_EQ(s.TakeShown(), "arcus");
}

TEST(VideoQuota, AViewIsSpentEvenWhenNoNetworkIsReady) {
    AdsScene s([](AdsScene& a) {
        a.first->rewardedFills = false;
        a.second->fills = false;
    });
    s.Publish(Document(Switches(false, false, true), "[]",
                       R"([{"mediation": "admob", "view": 2, "priority": 1},
                           {"mediation": "arcus", "view": 1, "priority": 2}])"));
    EXPECT_FALSE(s.ads->IsVideoLoaded());
    s.ads->ShowRewardVideo(5);
    // The view went from 2 to 1 although nothing could be shown. Index 0 is admob, which has the
    // better priority.
    EXPECT_EQ(s.ads->Videos[0].view, 1);
    EXPECT_EQ(s.TakeShown(), "");
}

struct QuotaCase {
    const char* name;
    const char* videos;
    // An empty string marks a request that showed nothing.
    std::vector<std::string> served; // over four requests
};
void PrintTo(const QuotaCase& c, std::ostream* os) { *os << c.name; }

class VideoQuotas : public testing::TestWithParam<QuotaCase> {};

// Readiness is not checked here, unlike in the seven-request test, because requests that get
// nothing are part of what the table expects.
TEST_P(VideoQuotas, DecideWhatEachRequestGets) {
    AdsScene s;
    s.Publish(Document(Switches(false, false, true), "[]", GetParam().videos));
    std::vector<std::string> served;
    for (int i = 0; i < 4; ++i) {
        s.ads->ShowRewardVideo(5);
        served.push_back(s.TakeShown());
    }
    EXPECT_EQ(served, GetParam().served);
}

// Refilling a quota of zero gives zero again, so AllZero serves nothing. An unknown network uses
// up its view without falling back: "other" takes request 1, arcus serves request 2, and after the
// refill the same pair repeats. Entries of equal priority must keep their order when sorted.
INSTANTIATE_TEST_SUITE_P(
    Table, VideoQuotas,
    testing::Values(
        QuotaCase{"AllZero",
                  R"([{"mediation": "admob", "view": 0, "priority": 1}, {"mediation": "arcus", "view": 0, "priority": 2}])",
                  {"", "", "", ""}},
        // A negative view is never chosen and keeps the others from starting again.
        QuotaCase{"NegativeView",
                  R"([{"mediation": "admob", "view": -1, "priority": 1}, {"mediation": "arcus", "view": 1, "priority": 2}])",
                  {"arcus", "", "", ""}},
        QuotaCase{"UnknownNetworkSpendsItsTurn",
                  R"([{"mediation": "other", "view": 1, "priority": 1}, {"mediation": "arcus", "view": 1, "priority": 2}])",
                  {"", "arcus", "", "arcus"}},
        QuotaCase{"EqualPrioritiesKeepDocumentOrder",
                  R"([{"mediation": "arcus", "view": 1, "priority": 1}, {"mediation": "admob", "view": 1, "priority": 1}])",
                  {"arcus", "admob", "arcus", "admob"}}));

// ---------------------------------------------------------------- banners

struct BannerCase {
    const char* name;
    bool bannerShow;
    const char* banners;
    std::vector<std::string> actions; // shown in this order
    bool visible;
};
void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }

// As with InterCounter, the plain TESTs named Banner below do not use this class.
class Banner : public testing::TestWithParam<BannerCase> {};

TEST_P(Banner, FollowsTheRuleOfTheLastAction) {
    const BannerCase& c = GetParam();
    AdsScene s;
    EXPECT_FALSE(s.first->BannerVisible()); // hidden as soon as it loaded
    s.Publish(Document(Switches(c.bannerShow, false, false), "[]", kVideos, c.banners));
    // The actions run one after another within one frame, and the last one decides: "game" then
    // "map" ends hidden.
    for (const std::string& action : c.actions) s.ads->ShowBanner(action);
    s.Scene().Step();
    EXPECT_EQ(s.first->BannerVisible(), c.visible);
}

// One rule that shows and one that hides; any other action has no rule here.
const char* kGameShows = R"([{"action": "game", "show": true}, {"action": "map", "show": false}])";

// An action without a rule, the empty one included, hides the banner just as a rule with show
// false does. BannersOffLeaveItHidden cannot tell a banner that was hidden from one left alone;
// the test after this table can.
INSTANTIATE_TEST_SUITE_P(Table, Banner,
                         testing::Values(BannerCase{"ShownByItsRule", true, kGameShows, {"game"}, true},
                                         BannerCase{"HiddenByItsRule", true, kGameShows, {"game", "map"}, false},
                                         BannerCase{"EmptyActionHides", true, kGameShows, {"game", ""}, false},
                                         BannerCase{"UnknownActionHides", true, kGameShows, {"game", "shop"}, false},
                                         BannerCase{"BannersOffLeaveItHidden", false, kGameShows, {"game"}, false},
                                         BannerCase{"NoBannerListHides", true, "[]", {"game"}, false}));

TEST(Banner, BannersOffKeepAShownBannerAsItIs) {
    // Switched off, the mediation never touches the banner; shown by hand it stays shown.
    AdsScene s;
    s.Publish(Document(Switches(false, false, false), "[]", kVideos, kGameShows));
    // Goes straight to the adapter, past the switch. With banners on, the empty action that
    // follows would hide it, so a banner still visible shows that the mediation left it alone.
    s.admob->ShowBanner();
    s.ads->ShowBanner("");
    EXPECT_TRUE(s.first->BannerVisible());
}

TEST(Banner, AnEmptyBannerIdLeavesTheBannerOffForTheProcess) {
    // The id has to be emptied before the banner is loaded, hence in the set-up function. No load
    // is made and bannerView stays null, so a later ShowBanner with a matching rule has to cope
    // without a view.
    AdsScene s([](AdsScene& a) { a.admob->BANNER_ID.clear(); });
    EXPECT_EQ(s.first->Loads(Host::AdKind::Banner), 0);
    s.Publish(Document(Switches(true, false, false), "[]", kVideos, kGameShows));
    s.ads->ShowBanner("game");
    s.Scene().Step(2);
    EXPECT_FALSE(s.first->BannerVisible());
    EXPECT_EQ(s.admob->bannerView, nullptr);
}

// ---------------------------------------------------------------- before the configuration

TEST(Mediation, DoesNothingUntilAConfigurationIsPublished) {
    // Calls made before a configuration arrives are dropped, neither kept for later nor counted.
    AdsScene s;
    s.ads->ShowInter("lose");
    s.ads->ShowBanner("game");
    s.ads->ShowRewardVideo(3);
    EXPECT_EQ(s.TakeShown(), "");
    EXPECT_FALSE(s.first->BannerVisible());
    EXPECT_FALSE(s.ads->Configured());
    s.Publish(Document(Switches(true, true, true), R"([{"action": "lose", "count": 2}])",
                       R"([{"mediation": "admob", "view": 2, "priority": 1}])", kGameShows));
    // Both values are still the published ones. Had the early calls been counted against them,
    // each would stand at 1.
    EXPECT_EQ(s.ads->Inters[0].count, 2);
    EXPECT_EQ(s.ads->Videos[0].view, 2);
}

} // namespace
