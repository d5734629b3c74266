/*
 * Applies the remote rules for ads and passes each request on to one of two networks. Init starts
 * the networks, and OnServerInit later copies the rules and opens the Show calls. The working
 * lists Inters and Videos count down as ads are requested, while _interCache and _videoCache keep
 * the server's numbers to refill them.
 */
#include "game/shell/dax_ads_manager.hpp"

#include <algorithm>

#include "game/shell/admob_manager.hpp"
#include "game/shell/arcus_ads_manager.hpp"
#include "game/shell/velmo_execute.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace VelmoGame {

HOST_REGISTER(DaxAdsManager, "VelmoGame::DaxAdsManager");

void DaxAdsManager::Init() {
    _interCache.clear();
    _videoCache.clear();
    if (auto* admob = AdmobManager::Instance()) admob->InitAds();
    if (auto* arcus = ArcusAdsManager::Instance()) arcus->InitAds();
}

void DaxAdsManager::OnServerInit() {
    const auto& config = VelmoExecute::GameConfig();
    if (!config) return;
    // Publication checked that both lists are there.
    const auto& inters = config->Inters.value();
    const auto& videos = config->Videos.value();
    _interCache.assign(inters.begin(), inters.end());
    _videoCache.assign(videos.begin(), videos.end());
    AdConfig = config->AdConfig;
    Inters = inters;
    Banners = config->Banners;
    Videos = videos;
    // A lower priority number comes first, and the stable sort keeps the server's order between
    // equals. _videoCache stays unsorted, which is why the refill in ShowRewardVideo matches by
    // mediation and not by position.
    std::stable_sort(Videos.begin(), Videos.end(),
                     [](const auto& a, const auto& b) { return a.priority < b.priority; });
    configured_ = true;
}

void DaxAdsManager::ShowBanner(const std::string& action) {
    if (!configured_ || !AdConfig.BannerShow) return;
    auto* admob = AdmobManager::Instance();
    if (!admob) return;
    auto rule = std::find_if(Banners.begin(), Banners.end(), [&](const auto& b) { return b.action == action; });
    // The end check must come before rule->show, since an action without a rule leaves rule at the
    // end of the list. Such an action hides the banner.
    if (action.empty() || rule == Banners.end() || !rule->show)
        admob->HideBanner();
    else
        admob->ShowBanner();
}

bool DaxAdsManager::ShowInterFirst() {
    auto* admob = AdmobManager::Instance();
    if (!admob || !admob->IsInterLoaded()) return false;
    admob->ShowInter();
    return true;
}

bool DaxAdsManager::ShowInterSecond() {
    auto* arcus = ArcusAdsManager::Instance();
    if (!arcus || !arcus->IsLoaded()) return false;
    arcus->ShowInterAds();
    return true;
}

void DaxAdsManager::ShowInter(const std::string& action) {
    if (!configured_ || !AdConfig.InterShow) return;
    auto entry = std::find_if(Inters.begin(), Inters.end(), [&](const auto& i) { return i.action == action; });
    // A count of -1 switches the action off. With a server count of 3, the calls take it to 2, 1
    // and 0; the third one tries an ad and puts it back to 3. A count of 0 or 1 tries an ad on
    // every call.
    if (entry == Inters.end() || entry->count == -1) return;
    entry->count -= 1;
    if (entry->count > 0) return;
    // InterRevert only swaps which network is asked first; the other one is still tried when the
    // first has nothing loaded.
    if (AdConfig.InterRevert) {
        if (!ShowInterSecond()) ShowInterFirst();
    } else {
        if (!ShowInterFirst()) ShowInterSecond();
    }
    // Whether or not an ad showed, the count starts again from the server's.
    auto server =
        std::find_if(_interCache.begin(), _interCache.end(), [&](const auto& i) { return i.action == action; });
    if (server != _interCache.end()) entry->count = server->count;
    Host::Log::Info("SHOW INTER : " + action + " || " + std::to_string(entry->count));
}

void DaxAdsManager::ShowRewardVideo(int id) {
    if (!configured_ || !AdConfig.VideoShow) return;
    // Takes the first network in priority order with views left. With admob at 2 and arcus at 1,
    // and admob first, two requests prefer admob and the third arcus; then all stand at 0 and the
    // quotas return to 2 and 1.
    auto turn = std::find_if(Videos.begin(), Videos.end(), [](const auto& v) { return v.view > 0; });
    if (turn != Videos.end()) {
        turn->view -= 1;
        auto* admob = AdmobManager::Instance();
        auto* arcus = ArcusAdsManager::Instance();
        const bool first = admob && admob->IsVideoLoaded();
        const bool second = arcus && arcus->IsLoaded();
        // The mediation names the preferred network only. If it has no video loaded the other one
        // serves the request, and the view is still taken from the preferred one's quota.
        if (turn->mediation == "admob") {
            if (first)
                admob->ShowRewardVideoAds(id);
            else if (second)
                arcus->ShowVideoAds(id);
        } else if (turn->mediation == "arcus") {
            if (second)
                arcus->ShowVideoAds(id);
            else if (first)
                admob->ShowRewardVideoAds(id);
        }
        Host::Log::Info("VIDEO : " + turn->mediation + " || " + std::to_string(turn->view));
    }
    // Once every quota is spent exactly, they all start again from the server's.
    if (!std::all_of(Videos.begin(), Videos.end(), [](const auto& v) { return v.view == 0; })) return;
    for (auto& v : Videos) {
        auto server = std::find_if(_videoCache.begin(), _videoCache.end(),
                                   [&](const auto& c) { return c.mediation == v.mediation; });
        if (server == _videoCache.end()) continue;
        v.view = server->view;
        Host::Log::Info("VIDEO RESET: " + v.mediation + " || " + std::to_string(v.view));
    }
}

// Either network is enough, because ShowRewardVideo can fall back from one to the other.
bool DaxAdsManager::IsVideoLoaded() {
    auto* admob = AdmobManager::Instance();
    if (admob && admob->IsVideoLoaded()) return true;
    auto* arcus = ArcusAdsManager::Instance();
    return arcus && arcus->IsLoaded();
}

void DaxAdsManager::DestroyBanner() {
    if (auto* admob = AdmobManager::Instance()) admob->DestroyBanner();
}

} // namespace VelmoGame
