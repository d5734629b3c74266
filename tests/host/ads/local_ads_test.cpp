// The desktop stand-ins of the two ad networks, as the game and a tester see them.
#include "host/ads/ads.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/test_scene.hpp"
#include "host/input/input.hpp"
#include "host/render/renderer.hpp"

namespace {

// Fixture for both networks: one engine, one owner object and one event list. The handlers made by
// Rewarded write into seen as plain text, so a test compares the whole order of events at once,
// across ads too.
class LocalAds : public testing::Test {
protected:
    LocalAds() : ads_(scene_.GetEngine().Service<Host::Ads>()), first_(*ads_.LocalFirst()),
                 second_(*ads_.LocalSecond()), owner_(scene_.Create("Owner")) {}

    // Creates an ad on the first network and asks it to load straight away. The outcome reaches
    // seen in a later frame, so callers step the scene before they expect anything. The handlers
    // capture this and all write to the same list.
    std::unique_ptr<Host::RewardedAd> Rewarded(Host::Object& owner) {
        Host::RewardedHandlers h;
        h.loaded = [this] { seen.push_back("loaded"); };
        h.failedToLoad = [this](const std::string& m) { seen.push_back("failedToLoad " + m); };
        h.opening = [this] { seen.push_back("opening"); };
        h.failedToShow = [this](const std::string& m) { seen.push_back("failedToShow " + m); };
        h.earnedReward = [this] { seen.push_back("earned"); };
        h.closed = [this] { seen.push_back("closed"); };
        auto ad = first_.CreateRewardedAd("unit", owner, std::move(h));
        ad->LoadAd({});
        return ad;
    }

    // Taps the close button of the panel in front, as a mouse click does.
    void TapClose() {
        auto& renderer = scene_.GetEngine().Service<Host::Renderer>();
        auto& input = scene_.GetEngine().Service<Host::Input>();
        // Measured back from the full pixel size, so the tap follows the corner when the size
        // changes: 1280 by 720 gives (1180, 670).
        const Host::Vector2 at{static_cast<float>(renderer.PixelWidth()) - 100,
                               static_cast<float>(renderer.PixelHeight()) - 50};
        // Press and release go into separate frames, so that the panel sees a touch begin in one
        // update and end in the next.
        input.QueueTouch(0, Host::TouchAction::Down, at);
        scene_.Step();
        input.QueueTouch(0, Host::TouchAction::Up, at);
        scene_.Step();
    }

    // Must stay the first member: members are initialised in declaration order, and the references
    // below are taken from its engine.
    Host::TestScene scene_;
    Host::Ads& ads_;
    Host::LocalMobileAds& first_;
    Host::LocalVideoAds& second_;
    Host::GameObject& owner_;
    std::vector<std::string> seen;
};

TEST_F(LocalAds, ARewardedVideoCountsDownEarnsAndClosesInLaterFrames) {
    first_.rewardSeconds = 2;
    auto ad = Rewarded(owner_);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(seen.empty()); // never from inside the call
    scene_.Step();
    EXPECT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_EQ(first_.Showing(), Host::LocalMobileAds::Front::Rewarded);
    EXPECT_FALSE(ad->IsLoaded()); // shown once
    scene_.RunFor(1);
    EXPECT_FALSE(first_.RewardEarned());
    EXPECT_NEAR(first_.RewardCountdown(), 1, 0.05f);
    // 1 s and 1.1 s make 2.1 s, just past the 2 s countdown.
    scene_.RunFor(1.1f);
    EXPECT_TRUE(first_.RewardEarned());
    TapClose();
    EXPECT_EQ(first_.Showing(), Host::LocalMobileAds::Front::None);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening", "earned", "closed"}));
}

TEST_F(LocalAds, ScriptedOutcomesOfTheFirstNetwork) {
    // The switch is back on before any frame runs, yet the first ad still reports no fill: the
    // outcome is fixed when LoadAd is called, and the frame merely delivers it.
    first_.rewardedFills = false;
    auto unfilled = Rewarded(owner_);
    first_.rewardedFills = true;
    first_.failToShow = true;
    auto failing = Rewarded(owner_);
    scene_.Step();
    failing->Show();
    scene_.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"failedToLoad No fill", "loaded", "failedToShow The ad could not be shown"}));
    EXPECT_EQ(first_.Showing(), Host::LocalMobileAds::Front::None);
}

TEST_F(LocalAds, EventsForAnOwnerThatIsGoneOrAnAdThatIsGoneAreDropped) {
    auto dropped = Rewarded(owner_);
    // Gone before its load could be reported, so the one "loaded" below belongs to the other ad.
    dropped.reset();
    Host::GameObject& leaving = scene_.Create("Leaving");
    auto forGone = Rewarded(leaving);
    scene_.Step();
    forGone->Show();
    scene_.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening"}));
    scene_.GetEngine().Destroy(leaving);
    scene_.Step();
    // With the owner alive these would add "earned" and "closed". The two frames after them give
    // late events time to turn up.
    first_.Earn();
    first_.Close();
    scene_.Step(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening"}));
}

TEST_F(LocalAds, AHandlerMayReplaceTheAdThatCallsIt) {
    std::unique_ptr<Host::RewardedAd> ad;
    int closes = 0;
    Host::RewardedHandlers h;
    // Assigning to ad destroys the ad whose closed handler is running at that moment, so the
    // network must not touch that ad once the handler returns.
    h.closed = [&] {
        ++closes;
        ad = first_.CreateRewardedAd("unit", owner_, {});
    };
    ad = first_.CreateRewardedAd("unit", owner_, h);
    ad->LoadAd({});
    scene_.Step();
    ad->Show();
    first_.Close();
    scene_.Step(2);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(ad->IsLoaded()); // the new one, not loaded yet
}

TEST_F(LocalAds, ABannerShowsOnlyOnceLoadedAndUntilDestroyed) {
    auto banner = first_.CreateBanner("unit", Host::AdPosition::Bottom, owner_, {});
    // Show before loading is remembered: the banner appears when the load completes, without a
    // second call.
    banner->Show();
    EXPECT_FALSE(first_.BannerVisible());
    banner->LoadAd({});
    scene_.Step();
    EXPECT_TRUE(first_.BannerVisible());
    banner->Hide();
    EXPECT_FALSE(first_.BannerVisible());
    banner->Show();
    banner->Destroy();
    // Destroy is final, so a later Show must not bring the banner back.
    banner->Show();
    EXPECT_FALSE(first_.BannerVisible());
}

TEST_F(LocalAds, TheSecondNetworkReportsHowEachVideoEnded) {
    std::vector<Host::ShowResult> results;
    // One callback serves all four videos, so results also proves that each reports once and in
    // order.
    auto record = [&](Host::ShowResult r) { results.push_back(r); };
    EXPECT_FALSE(second_.IsReady());
    second_.Initialize("game", true);
    scene_.Step();
    ASSERT_TRUE(second_.IsReady());

    second_.Show({}, owner_, record);
    EXPECT_FALSE(second_.IsReady());
    second_.Skip();
    // The result is delivered in a later frame, so frames pass before the next video starts.
    scene_.Step(2);
    second_.Show({}, owner_, record);
    second_.Finish();
    scene_.Step(2);
    second_.videoSeconds = 1;
    second_.Show({}, owner_, record);
    scene_.RunFor(1.1f); // played out: closing now is a finish
    TapClose();
    second_.failToShow = true;
    // Nothing plays here; the failure still has to reach the callback as a result.
    second_.Show({}, owner_, record);
    scene_.Step();
    EXPECT_EQ(results, (std::vector<Host::ShowResult>{Host::ShowResult::Skipped, Host::ShowResult::Finished,
                                                     Host::ShowResult::Finished, Host::ShowResult::Failed}));
}

TEST_F(LocalAds, ASecondNetworkThatDoesNotFillIsNeverReady) {
    // Set before Initialize, so that the first load already finds nothing. Five frames leave room
    // for a late fill.
    second_.fills = false;
    second_.Initialize("game", false);
    scene_.Step(5);
    EXPECT_FALSE(second_.IsReady());
}

} // namespace
