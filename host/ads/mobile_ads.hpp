#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Host {

class Object;

enum class AdGender { Unknown, Male, Female };
enum class AdPosition { Top, Bottom };

struct AdDate {
    int year = 0, month = 0, day = 0;
    bool operator==(const AdDate&) const = default;
};

// The targeting and test settings sent with one ad load.
struct AdRequest {
    std::vector<std::string> keywords;
    AdGender gender = AdGender::Unknown;
    std::optional<AdDate> birthday;
    std::optional<bool> childDirected; // none: not said either way
    std::vector<std::pair<std::string, std::string>> extras;
    std::vector<std::string> testDevices;
};

// Handlers of one ad object. Each runs on the main thread, in a frame after the event, and
// only while the owner named at creation lives; an empty handler is skipped.
struct AdHandlers {
    std::function<void()> loaded;
    std::function<void(const std::string&)> failedToLoad;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};
using BannerHandlers = AdHandlers;
using InterstitialHandlers = AdHandlers;

// `earnedReward` always comes before `closed` of the same show.
struct RewardedHandlers {
    std::function<void()> loaded;
    std::function<void(const std::string&)> failedToLoad;
    std::function<void()> opening;
    std::function<void(const std::string&)> failedToShow;
    std::function<void()> earnedReward;
    std::function<void()> closed;
};

// A banner across the full screen width; its height is the network's choice. Hidden and shown
// on request; destroying it (or dropping the object) removes it for good.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

// A full-screen ad shown once; load a new object for the next one.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

// A video that earns a reward when watched to its end; one show per object.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

// An ad network with banners, interstitials and rewarded videos by ad unit id.
class MobileAds {
public:
    virtual ~MobileAds() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdPosition position, Object& owner,
                                                     BannerHandlers handlers) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId, Object& owner,
                                                               InterstitialHandlers handlers) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& unitId, Object& owner,
                                                         RewardedHandlers handlers) = 0;
    // Once a frame on the main thread: delivers what happened since (unscaled seconds).
    virtual void Deliver(float unscaledDelta) = 0;
    // Draws what the network shows, over everything else.
    virtual void Draw() {}
};

} // namespace Host
