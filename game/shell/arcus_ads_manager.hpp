#pragma once
#include <string>

#include "game/play/foundation/singleton_game.hpp"

namespace VelmoGame {

// The second ad network: a video shown as an interstitial (no result) or as a rewarded video
// whose end goes out as DaxAdsManager's events with the requester's id. It runs in test mode.
class ArcusAdsManager : public Pelmora::SingletonGame<ArcusAdsManager> {
public:
    std::string AppId;
    int _id = 0; // the current video request; 0 for an interstitial

    void InitAds();
    bool IsLoaded() const;
    void ShowInterAds();
    void ShowVideoAds(int id);
    void ShowVideoAds() { ShowVideoAds(_id); }
};

} // namespace VelmoGame
