#pragma once
// Desktop stand-ins of the two ad networks. They behave as the networks do from the game's side
// (loads that fill or not, full-screen panels that close, rewarded videos that count down and
// earn) and tests script them through the public settings and the user's actions below. Every
// event is delivered on the main thread in a later frame than the one that caused it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/ads/mobile_ads.hpp"
#include "host/ads/video_ads.hpp"
#include "host/core/ref.hpp"

namespace Host {

namespace detail {
struct LocalAd;
struct LocalAdEvent;
struct PanelText {
    std::string line;
    int seconds = -2;
};
} // namespace detail

enum class AdKind { Banner, Interstitial, Rewarded };

class LocalMobileAds final : public MobileAds {
public:
    // ---- Script: what the next loads and shows do.
    bool bannerFills = true;
    bool interstitialFills = true;
    bool rewardedFills = true;
    bool failToShow = false; // a rewarded show reports failedToShow; an interstitial shows nothing
    float rewardSeconds = 5; // countdown of a rewarded video before it earns
    std::string noFillMessage = "No fill";
    std::string showFailureMessage = "The ad could not be shown";

    enum class Front { None, Interstitial, Rewarded };

    LocalMobileAds();
    ~LocalMobileAds() override;

    // ---- What the user sees and does.
    Front Showing() const;
    // Seconds left before the rewarded video in front earns (0 once earned).
    float RewardCountdown() const;
    bool RewardEarned() const;
    bool BannerVisible() const;
    // The close button of the panel in front (a rewarded video closed before its end earns nothing).
    void Close();
    // The rewarded video in front plays to its end now.
    void Earn();

    // ---- What the game asked for.
    bool Initialized() const { return initialized_; }
    const std::string& AppId() const { return appId_; }
    // The request of the last load of that kind; none before the first.
    const std::optional<AdRequest>& LastRequest(AdKind kind) const;
    // Ads of that kind loaded so far (attempts, whether they filled or not).
    int Loads(AdKind kind) const;

    void Initialize(const std::string& appId) override;
    std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdPosition position, Object& owner,
                                             BannerHandlers handlers) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId, Object& owner,
                                                       InterstitialHandlers handlers) override;
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId, Object& owner,
                                                 RewardedHandlers handlers) override;
    void Deliver(float unscaledDelta) override;
    void Draw() override;

    // Used by the stand-in's ad objects.
    void Load(const std::shared_ptr<detail::LocalAd>& ad, const AdRequest& request);
    void Show(const std::shared_ptr<detail::LocalAd>& ad);

private:
    std::shared_ptr<detail::LocalAd> NewAd(AdKind kind, const std::string& unitId, Object& owner);
    void Queue(const std::shared_ptr<detail::LocalAd>& ad, int what, std::string message = {});

    bool initialized_ = false;
    std::string appId_;
    std::optional<AdRequest> lastRequest_[3];
    int loads_[3] = {};
    std::vector<std::shared_ptr<detail::LocalAd>> ads_; // live ones, for the banner strip
    std::shared_ptr<detail::LocalAd> front_;
    float countdown_ = 0;
    bool earned_ = false;
    std::vector<detail::LocalAdEvent> pending_;
    std::vector<detail::LocalAdEvent> delivering_;
    detail::PanelText panel_;
};

class LocalVideoAds final : public VideoAds {
public:
    // ---- Script.
    bool fills = true;       // an ad becomes ready a frame after start-up and after each show
    bool failToShow = false; // a show ends at once with Failed
    float videoSeconds = 5;  // length of a video; closing it earlier is a skip

    LocalVideoAds();
    ~LocalVideoAds() override;

    // ---- What the user sees and does.
    bool Showing() const { return showing_; }
    float Countdown() const { return countdown_; }
    // The close button: Finished once the video has played out, else Skipped.
    void Close();
    // Watches the video to its end and closes it.
    void Finish();
    // Skips the video before its end.
    void Skip();

    // ---- What the game asked for.
    bool Initialized() const { return initialized_; }
    const std::string& GameId() const { return gameId_; }
    bool TestMode() const { return testMode_; }
    int Shows() const { return shows_; }

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placement = {}) const override;
    void Show(const std::string& placement, Object& owner, std::function<void(ShowResult)> result) override;
    void Deliver(float unscaledDelta) override;
    void Draw() override;

private:
    struct Pending {
        Ref<Object> owner;
        std::function<void(ShowResult)> result;
        ShowResult what = ShowResult::Failed;
    };
    void End(ShowResult what);

    bool initialized_ = false;
    std::string gameId_;
    bool testMode_ = false;
    bool ready_ = false;
    bool showing_ = false;
    bool played_ = false;
    float countdown_ = 0;
    int shows_ = 0;
    Ref<Object> owner_;
    std::function<void(ShowResult)> result_;
    std::vector<Pending> pending_;
    std::vector<Pending> delivering_;
    detail::PanelText panel_;
};

} // namespace Host
