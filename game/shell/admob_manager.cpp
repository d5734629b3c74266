/*
 * Loads and shows the banner, interstitial and rewarded video of the first ad network. InitAds
 * must run first: it initializes the network and then requests one ad of each kind, so that a
 * later Show call finds something loaded. Each request creates a new ad object with its handlers
 * and starts loading it. The rewarded handlers report through DaxAdsManager's events and share _id
 * with ShowRewardVideoAds, which names the requester.
 */
#include "game/shell/admob_manager.hpp"

#include "game/play/util/log_utils.hpp"
#include "game/shell/dax_ads_manager.hpp"
#include "host/ads/ads.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace VelmoGame {

HOST_REGISTER(AdmobManager, "VelmoGame::AdmobManager", HOST_FIELD(APP_ID), HOST_FIELD(BANNER_ID),
              HOST_FIELD(INTERSTITIAL_ID), HOST_FIELD(REWARD_ID));

namespace {

Host::MobileAds& Network() { return Host::Engine::Get().Service<Host::Ads>().First(); }

} // namespace

Host::AdRequest AdmobManager::AdRequest() {
    Host::AdRequest r;
    r.keywords = {"game"};
    r.gender = Host::AdGender::Male;
    r.birthday = Host::AdDate{1985, 1, 1};
    r.childDirected = false;
    r.extras = {{"color_bg", "9B30FF"}};
    return r;
}

// Starts from AdRequest, so a change to the common targeting reaches the rewarded video as well.
Host::AdRequest AdmobManager::VideoRequest() {
    Host::AdRequest r = AdRequest();
    r.testDevices = {"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"};
    return r;
}

void AdmobManager::InitAds() {
    Network().Initialize(APP_ID);
    CreateAndLoadRewardedAd();
    RequestBanner(Host::AdPosition::Bottom);
    RequestInterstitial();
}

// The handlers are built when the ad is loaded, before anyone has asked for it. They therefore
// capture this and read _id when they run, which gives the id of the latest request.
void AdmobManager::CreateAndLoadRewardedAd() {
    Host::RewardedHandlers h;
    h.loaded = [] { Host::Log::Info("HandleRewardedAdLoaded event received"); };
    h.failedToLoad = [](const std::string& m) {
        Host::Log::Info("HandleRewardedAdFailedToLoad event received with message: " + m);
    };
    h.opening = [] { Host::Log::Info("HandleRewardedAdOpening event received"); };
    h.failedToShow = [](const std::string& m) {
        Host::Log::Info("HandleRewardedAdFailedToShow event received with message: " + m);
    };
    // Setting _id to -1 after the report marks the reward as given. If request 3 earns its reward,
    // RewardCallback carries 3 and the closing handler then raises RewardFailedCallback with -1,
    // so requester 3 is not told that it failed.
    h.earnedReward = [this] {
        if (auto* ads = DaxAdsManager::Instance()) ads->RewardCallback.Raise(_id);
        _id = -1;
    };
    // Closing without a reward leaves _id untouched, so the requester hears of the failure under
    // its own id. The next video is requested here because a new ad object is made for each
    // showing.
    h.closed = [this] {
        Host::Log::Info("HandleRewardedAdClosed event received");
        if (auto* ads = DaxAdsManager::Instance()) ads->RewardFailedCallback.Raise(_id);
        CreateAndLoadRewardedAd();
    };
    rewardedAd = Network().CreateRewardedAd(REWARD_ID, *this, std::move(h));
    if (rewardedAd) rewardedAd->LoadAd(VideoRequest());
}

void AdmobManager::RequestBanner(Host::AdPosition position) {
    if (BANNER_ID.empty()) {
        LogUtils::d("Baner is blank.");
        return;
    }
    Host::BannerHandlers h;
    h.loaded = [this] {
        LogUtils::d("HandleAdLoaded event received.");
        HideBanner(); // a banner shows only when a rule asks for it
    };
    h.failedToLoad = [](const std::string& m) {
        LogUtils::d("HandleFailedToReceiveAd event received with message: " + m);
    };
    h.opened = [] { LogUtils::d("HandleAdOpened event received"); };
    h.closed = [] { LogUtils::d("HandleAdClosed event received"); };
    h.leftApplication = [] { LogUtils::d("HandleAdLeftApplication event received"); };
    // The old banner is destroyed before its replacement is created, so two banners never stand at
    // once.
    if (bannerView) bannerView->Destroy();
    bannerView = Network().CreateBanner(BANNER_ID, position, *this, std::move(h));
    if (bannerView) bannerView->LoadAd(AdRequest());
}

void AdmobManager::RequestInterstitial() {
    if (INTERSTITIAL_ID.empty()) return;
    if (interstitial) interstitial->Destroy();
    Host::InterstitialHandlers h;
    h.loaded = [] { LogUtils::d("HandleInterstitialLoaded event received."); };
    h.failedToLoad = [](const std::string& m) {
        LogUtils::d("HandleInterstitialFailedToLoad event received with message: " + m);
    };
    h.opened = [] { LogUtils::d("HandleInterstitialOpened event received"); };
    h.closed = [] { LogUtils::d("HandleInterstitialClosed event received"); };
    h.leftApplication = [] { LogUtils::d("HandleInterstitialLeftApplication event received"); };
    interstitial = Network().CreateInterstitial(INTERSTITIAL_ID, *this, std::move(h));
    if (interstitial) interstitial->LoadAd(AdRequest());
}

void AdmobManager::ShowBanner() {
    if (bannerView) bannerView->Show();
}
void AdmobManager::HideBanner() {
    if (bannerView) bannerView->Hide();
}
// The reset leaves bannerView null, so later ShowBanner and HideBanner calls do nothing until
// RequestBanner makes a new one.
void AdmobManager::DestroyBanner() {
    if (!bannerView) return;
    bannerView->Hide();
    bannerView->Destroy();
    bannerView.reset();
}

void AdmobManager::ShowInter() {
    if (interstitial) InterShow();
}

void AdmobManager::InterShow() {
    if (!interstitial || !interstitial->IsLoaded()) return;
    interstitial->Show();
    RequestInterstitial();
}

bool AdmobManager::IsInterLoaded() const { return interstitial && interstitial->IsLoaded(); }
bool AdmobManager::IsVideoLoaded() const { return rewardedAd && rewardedAd->IsLoaded(); }

// The id is stored before Show because the reward and close handlers read it.
void AdmobManager::ShowRewardVideoAds(int id) {
    if (!rewardedAd) return;
    _id = id;
    if (rewardedAd->IsLoaded()) rewardedAd->Show();
}

} // namespace VelmoGame
