#pragma once
#include <string>
#include <vector>

#include "game/play/foundation/singleton_game.hpp"
#include "game/shell/velmo_respone.hpp"
#include "host/core/event.hpp"

namespace VelmoGame {

// Decides from the remote configuration's rules whether a banner, an interstitial or a rewarded
// video is shown for a screen action, and which network serves it. Until the configuration is
// published (OnServerInit) every Show call does nothing. Counters and quotas live as long as
// this component, which sits on the start-up object kept across scenes.
class DaxAdsManager : public Pelmora::SingletonGame<DaxAdsManager> {
public:
    VelmoRespone::AdConfig AdConfig;
    std::vector<VelmoRespone::DaxInterAction> Inters; // `count` counts down
    std::vector<VelmoRespone::DaxBannerAction> Banners;
    std::vector<VelmoRespone::DaxVideoMediation> Videos; // by priority; `view` counts down

    // A rewarded video was watched to its reward / closed or skipped without it; the argument is
    // the requester's id. Subscribers compare it with their own id.
    Host::Event<int> RewardCallback;
    Host::Event<int> RewardFailedCallback;

    // Starts both ad networks.
    void Init();
    // Takes the rules of the published configuration.
    void OnServerInit();
    void ShowBanner(const std::string& action);
    void ShowInter(const std::string& action);
    void ShowRewardVideo(int id);
    bool IsVideoLoaded();
    void DestroyBanner();

    bool Configured() const { return configured_; }

private:
    bool ShowInterFirst();
    bool ShowInterSecond();

    std::vector<VelmoRespone::DaxInterAction> _interCache;
    std::vector<VelmoRespone::DaxVideoMediation> _videoCache;
    bool configured_ = false;
};

} // namespace VelmoGame
