// The two ad networks' adapters: what a requester of a rewarded video hears back, what each
// network is asked for, and what is dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell_fixture.hpp"

namespace {

using ShellTest::AdsScene;
using ShellTest::Document;
using ShellTest::Switches;

// The mediation's two result events, as a requester hears them.
class Results {
public:
    // Both events go into one list, so a test can check the order between them as well as the ids.
    // The handlers capture this, so the object has to stay where it was built.
    explicit Results(VelmoGame::DaxAdsManager& ads)
        : earned_(ads.RewardCallback.Subscribe([this](int id) { seen.push_back("earned " + std::to_string(id)); })),
          failed_(ads.RewardFailedCallback.Subscribe(
              [this](int id) { seen.push_back("failed " + std::to_string(id)); })) {}
    std::vector<std::string> seen;

private:
    // Declared after seen and so destroyed before it: the connections go while the list their
    // handlers write to still exists.
    Host::Connection earned_, failed_;
};

// VideosFrom("admob") gives a list of that one network with nine views and priority 1. The tests
// here make one request each, so the quota does not run out.
std::string VideosFrom(const char* network) {
    return std::string(R"([{"mediation": ")") + network + R"(", "view": 9, "priority": 1}])";
}

// Only the third switch, the one for rewarded videos, is on; interstitials and banners stay out of
// the way.
void PublishVideos(AdsScene& s, const char* network) {
    s.Publish(Document(Switches(false, false, true), "[]", VideosFrom(network)));
}

TEST(FirstNetwork, AVideoWatchedToItsEndEarnsThenReportsTheCloseWithMinusOne) {
    // The countdown is cut to one second, which the 1.1 seconds run below are enough to pass.
    AdsScene s([](AdsScene& a) { a.first->rewardSeconds = 1; });
    PublishVideos(s, "admob");
    Results results(*s.ads);
    s.ads->ShowRewardVideo(7);
    s.Scene().Step();
    ASSERT_EQ(s.first->Showing(), Host::LocalMobileAds::Front::Rewarded);
    s.Scene().RunFor(1.1f); // the countdown runs out
    EXPECT_TRUE(s.first->RewardEarned());
    EXPECT_EQ(results.seen, (std::vector<std::string>{"earned 7"}));
    // Closing raises the failure event even after a reward. It then carries -1 instead of 7, so a
    // requester that compares ids does not take its earned video for a lost one.
    s.first->Close();
    s.Scene().Step();
    EXPECT_EQ(results.seen, (std::vector<std::string>{"earned 7", "failed -1"}));
}

// Both calls come before the single step, so the results have to be delivered in the order they
// happened. Were the close handled first, requester 4 would hear a failure before its reward.
TEST(FirstNetwork, EarnedComesBeforeClosedWhenBothHappenInOneFrame) {
    AdsScene s;
    PublishVideos(s, "admob");
    Results results(*s.ads);
    s.ads->ShowRewardVideo(4);
    s.Scene().Step();
    s.first->Earn();
    s.first->Close();
    s.Scene().Step();
    EXPECT_EQ(results.seen, (std::vector<std::string>{"earned 4", "failed -1"}));
}

TEST(FirstNetwork, AVideoClosedEarlyReportsOnlyTheFailureWithTheRequesterId) {
    AdsScene s;
    PublishVideos(s, "admob");
    Results results(*s.ads);
    s.ads->ShowRewardVideo(7);
    s.Scene().Step();
    s.first->Close();
    // The second step would bring out any further event after the failure.
    s.Scene().Step(2);
    EXPECT_EQ(results.seen, (std::vector<std::string>{"failed 7"}));
    // A fresh video is loaded for the next request.
    EXPECT_EQ(s.first->Loads(Host::AdKind::Rewarded), 2);
    EXPECT_TRUE(s.admob->IsVideoLoaded());
}

// A show that fails raises neither event, so a requester cannot count on hearing back; the failure
// is seen in the log.
TEST(FirstNetwork, AVideoThatFailsToShowReportsNothing) {
    AdsScene s([](AdsScene& a) { a.first->failToShow = true; });
    PublishVideos(s, "admob");
    Results results(*s.ads);
    Host::LogCapture log;
    s.ads->ShowRewardVideo(7);
    s.Scene().Step(3);
    EXPECT_TRUE(results.seen.empty());
    EXPECT_TRUE(log.Contains(
        "HandleRewardedAdFailedToShow event received with message: The ad could not be shown"));
}

TEST(FirstNetwork, AVideoThatFailedToLoadIsNotAskedForAgain) {
    // The capture has to exist before the scene, because the video is already asked for while
    // AdsScene is being built.
    Host::LogCapture log;
    AdsScene s([](AdsScene& a) { a.first->rewardedFills = false; });
    // Thirty frames leave room for a retry; the load count of 1 at the end shows that there was
    // none.
    s.Scene().Step(30);
    EXPECT_TRUE(log.Contains("HandleRewardedAdFailedToLoad event received with message: No fill"));
    EXPECT_FALSE(s.admob->IsVideoLoaded());
    EXPECT_EQ(s.first->Loads(Host::AdKind::Rewarded), 1);
}

TEST(FirstNetwork, AsksWithTheGameTargetingAndTestDevicesOnlyForVideos) {
    AdsScene s;
    EXPECT_EQ(s.first->AppId(), "app");
    const auto& video = s.first->LastRequest(Host::AdKind::Rewarded);
    const auto& banner = s.first->LastRequest(Host::AdKind::Banner);
    const auto& inter = s.first->LastRequest(Host::AdKind::Interstitial);
    // The three requests are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(video && banner && inter);
    EXPECT_EQ(video->keywords, (std::vector<std::string>{"game"}));
    EXPECT_EQ(video->gender, Host::AdGender::Male);
    EXPECT_EQ(video->birthday, (Host::AdDate{1985, 1, 1}));
    EXPECT_EQ(video->childDirected, false);
    EXPECT_EQ(video->extras, (std::vector<std::pair<std::string, std::string>>{{"color_bg", "9B30FF"}}));
    EXPECT_EQ(video->testDevices, (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_EQ(banner->keywords, video->keywords);
    EXPECT_EQ(banner->extras, video->extras);
    EXPECT_TRUE(banner->testDevices.empty());
    EXPECT_TRUE(inter->testDevices.empty());
}

TEST(FirstNetwork, AnInterstitialIsReplacedAsSoonAsItShows) {
    AdsScene s;
    s.Publish(Document(Switches(false, true, false), R"([{"action": "win", "count": 1}])", "[]"));
    s.ads->ShowInter("win");
    // One load from the start and one made by ShowInter itself: no frame has run in between.
    EXPECT_EQ(s.first->Loads(Host::AdKind::Interstitial), 2);
    s.Scene().Step();
    EXPECT_TRUE(s.admob->IsInterLoaded()); // the next one, while this one is in front
    EXPECT_EQ(s.first->Showing(), Host::LocalMobileAds::Front::Interstitial);
}

TEST(FirstNetwork, ResultsForAGoneAdapterAreDropped) {
    AdsScene s;
    PublishVideos(s, "admob");
    s.ads->ShowRewardVideo(7);
    s.Scene().Step();
    // The adapter goes while its video is still in front. The network then has a reward and a
    // close to deliver with no adapter to receive them, and the frames that follow must run
    // through all the same.
    s.Scene().GetEngine().Destroy(s.Sdk());
    s.Scene().Step();
    s.first->Earn();
    s.first->Close();
    s.Scene().Step(3); // nothing is called on the destroyed adapter
    EXPECT_EQ(s.first->Showing(), Host::LocalMobileAds::Front::None);
}

TEST(SecondNetwork, RunsInTestModeAndReportsAFinishedVideo) {
    AdsScene s;
    EXPECT_EQ(s.second->GameId(), "game");
    EXPECT_TRUE(s.second->TestMode());
    PublishVideos(s, "arcus");
    Results results(*s.ads);
    s.ads->ShowRewardVideo(9);
    ASSERT_TRUE(s.second->Showing());
    s.second->Finish();
    s.Scene().Step();
    // Unlike the first network, this one sends no "failed -1" after the reward.
    EXPECT_EQ(results.seen, (std::vector<std::string>{"earned 9"}));
}

TEST(SecondNetwork, ASkippedVideoReportsTheFailureWithTheRequesterId) {
    AdsScene s;
    PublishVideos(s, "arcus");
    Results results(*s.ads);
    s.ads->ShowRewardVideo(9);
    s.second->Skip();
    s.Scene().Step();
    EXPECT_EQ(results.seen, (std::vector<std::string>{"failed 9"}));
}

// As on the first network, a show that fails raises neither event.
TEST(SecondNetwork, AFailedShowIsOnlyLogged) {
    AdsScene s([](AdsScene& a) { a.second->failToShow = true; });
    PublishVideos(s, "arcus");
    Results results(*s.ads);
    Host::LogCapture log;
    s.ads->ShowRewardVideo(9);
    s.Scene().Step();
    EXPECT_TRUE(results.seen.empty());
    EXPECT_TRUE(log.Contains("I swear this has never happened to me before"));
}

TEST(SecondNetwork, AnInterstitialShowHasNoResult) {
    // With no interstitial on the first network, the mediation turns to the second.
    AdsScene s([](AdsScene& a) { a.first->interstitialFills = false; });
    s.Publish(Document(Switches(false, true, false), R"([{"action": "win", "count": 1}])", "[]"));
    Results results(*s.ads);
    // Plays the part of an id left over from an earlier video. The show has to set it back to 0,
    // so that finishing the interstitial is not reported as a reward for requester 5.
    s.arcus->_id = 5;
    s.ads->ShowInter("win");
    EXPECT_EQ(s.arcus->_id, 0);
    ASSERT_TRUE(s.second->Showing());
    s.second->Finish();
    s.Scene().Step();
    EXPECT_TRUE(results.seen.empty());
}

} // namespace
