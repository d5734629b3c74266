/*
 * Shows the videos of the second ad network, for which one ready check serves both uses.
 * ShowInterAds passes no result handler, while ShowVideoAds passes one that turns the network's
 * result into DaxAdsManager's events.
 */
#include "game/shell/arcus_ads_manager.hpp"

#include "game/shell/dax_ads_manager.hpp"
#include "host/ads/ads.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace VelmoGame {

HOST_REGISTER(ArcusAdsManager, "VelmoGame::ArcusAdsManager", HOST_FIELD(AppId));

namespace {

Host::VideoAds& Network() { return Host::Engine::Get().Service<Host::Ads>().Second(); }

} // namespace

void ArcusAdsManager::InitAds() { Network().Initialize(AppId, true); }

bool ArcusAdsManager::IsLoaded() const { return Network().IsReady(); }

void ArcusAdsManager::ShowInterAds() {
    _id = 0;
    if (IsLoaded()) Network().Show({}, *this, nullptr);
}

void ArcusAdsManager::ShowVideoAds(int id) {
    // Stored before Show because the handler reads _id when the video ends: a finished video
    // raises RewardCallback with it, a skipped one RewardFailedCallback.
    _id = id;
    if (!IsLoaded()) return;
    Network().Show({}, *this, [this](Host::ShowResult result) {
        switch (result) {
        case Host::ShowResult::Finished:
            if (auto* ads = DaxAdsManager::Instance()) ads->RewardCallback.Raise(_id);
            break;
        case Host::ShowResult::Skipped:
            if (auto* ads = DaxAdsManager::Instance()) ads->RewardFailedCallback.Raise(_id);
            break;
        case Host::ShowResult::Failed:
            Host::Log::Info("I swear this has never happened to me before");
            break;
        }
    });
}

} // namespace VelmoGame
