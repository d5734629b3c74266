#pragma once
#include <memory>
#include <string>

#include "game/play/foundation/singleton_game.hpp"
#include "host/ads/mobile_ads.hpp"

namespace VelmoGame {

// The first ad network: one banner for the process (hidden until a rule shows it), one
// interstitial at a time (replaced after each show) and one rewarded video at a time (replaced
// after each close). Rewarded results go out as DaxAdsManager's events with the requester's id.
class AdmobManager : public Pelmora::SingletonGame<AdmobManager> {
public:
    std::string APP_ID;
    std::string BANNER_ID;       // empty: no banner
    std::string INTERSTITIAL_ID; // empty: no interstitial
    std::string REWARD_ID;

    std::unique_ptr<Host::BannerView> bannerView;
    std::unique_ptr<Host::InterstitialAd> interstitial;
    std::unique_ptr<Host::RewardedAd> rewardedAd;
    int _id = 0; // the current rewarded request; -1 once its reward was reported

    void InitAds();
    void CreateAndLoadRewardedAd();
    void RequestBanner(Host::AdPosition position);
    void RequestInterstitial();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void ShowInter();
    void InterShow();
    bool IsInterLoaded() const;
    bool IsVideoLoaded() const;
    void ShowRewardVideoAds(int id);
    void ShowRewardVideoAds() { ShowRewardVideoAds(0); }

    // The targeting of every request; the rewarded one also names the test devices.
    static Host::AdRequest AdRequest();
    static Host::AdRequest VideoRequest();
};

} // namespace VelmoGame
