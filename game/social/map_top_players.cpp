/*
 * Puts leaderboard records into the map's ranking slots and shows a country's flag and name. On
 * start the manager asks for the top-player list; the cached or downloaded list reaches OnList,
 * which sorts it, gives one record to each filled slot, remembers the first and stores the sorted
 * list for the next scene. Top1Player and CountryName are static, so both outlive the scene that
 * fetched them.
 */
#include "game/social/map_top_players.hpp"

#include "game/play/util/json_utils.hpp"
#include "game/shell/http_client_main.hpp"
#include "game/social/detail/social_checks.hpp"
#include "game/social/detail/social_views.hpp"
#include "host/core/registry.hpp"
#include "host/net/http_client.hpp"

using SocialViews::SetText;

HOST_REGISTER(V_MapTopPlayer, "V_MapTopPlayer", HOST_FIELD(TxtUserName), HOST_FIELD(Avatar), HOST_FIELD(Flag),
              HOST_FIELD(TxtLevel), HOST_FIELD(TxtScore));
HOST_REGISTER(V_MapTopBestScore, "V_MapTopBestScore", HOST_FIELD(TxtUserName), HOST_FIELD(Avatar), HOST_FIELD(Flag),
              HOST_FIELD(TxtScore));
HOST_REGISTER(V_MapTopBestTime, "V_MapTopBestTime", HOST_FIELD(TxtUserName), HOST_FIELD(Avatar), HOST_FIELD(Flag),
              HOST_FIELD(TxtTime));
HOST_REGISTER(V_MapTopCountry, "V_MapTopCountry", HOST_FIELD(Flag), HOST_FIELD(TxtCountry),
              HOST_FIELD(CountryServiceUrl));
HOST_REGISTER(V_MapTopPlayerManager, "V_MapTopPlayerManager", HOST_FIELD(MapTopPlayerList));

void V_MapTopPlayer::Config(const LeaderConfig& record) {
    ShowIdentity(record);
    SetText(TxtLevel, "Stage : " + std::to_string(record.Level));
    SetText(TxtScore, "Score : " + std::to_string(record.Score));
}

void V_MapTopBestScore::Config(const LeaderConfig& record) {
    ShowIdentity(record);
    SetText(TxtScore, "Best Score : " + std::to_string(record.Score));
}

void V_MapTopBestTime::Config(const LeaderConfig& record) {
    ShowIdentity(record);
    // "Time : 12.5s" becomes "Best Time : 12.5s".
    SetText(TxtTime, "Best " + LeaderBoards::TimeText(record.TotalTime));
}

void V_MapTopCountry::Config(const std::string& code) {
    SocialViews::LoadFlag(Flag, code, true);
    if (code.empty() || !SocialChecks::IsCountryCode(code)) return;
    if (!CountryName.empty()) {
        SetText(TxtCountry, "Top Country : " + CountryName);
        return;
    }
    // Trims a copy, so the scene value stays as it was. With code "fr" the request goes to the
    // base plus "/rest/v2/alpha/fr".
    std::string base = CountryServiceUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.empty()) return;
    VelmoGame::HTTPClientMain::Instance()->GETFullUrl(
        base + "/rest/v2/alpha/" + Host::HttpClient::EncodePathSegment(code), GameObject(),
        [this](const VelmoGame::HTTPResponseCallback& r) {
            auto country = JsonUtils::ParserDataFromJsonString<Country>(r.text());
            // An empty or unreadable reply leaves CountryName empty, so the next Config asks the
            // service again.
            if (r.text().empty() || !country) return;
            CountryName = SocialChecks::ShownName(country.value->name);
            SetText(TxtCountry, "Top Country : " + CountryName);
        });
}

void V_MapTopPlayerManager::OnStart() {
    // The service orders by Level ascending, so the last 15 records are the 15 highest levels.
    GameFirebaseConfig::Instance()->GetDataConfig(GameFirebaseCache::GetTopBestPlayerKey(), GetOrderTopPlayer(), kLimit,
                                                  GameObject(),
                                                  [this](const std::vector<LeaderConfig>& list) { OnList(list); });
}

void V_MapTopPlayerManager::OnList(const std::vector<LeaderConfig>& reply) {
    // Sorting needs a copy: the reply is const and may be the cached list itself.
    std::vector<LeaderConfig> list = reply;
    LeaderBoards::SortByStage(list);
    // Stops at the shorter of the two: 15 records and 10 slots leave the last 5 records unshown.
    for (size_t i = 0; i < MapTopPlayerList.size() && i < list.size(); ++i)
        if (MapTopPlayerList[i]) MapTopPlayerList[i]->Config(list[i]);
    // An empty list keeps the player found earlier.
    if (!list.empty()) Top1Player = list.front();
    GameFirebaseCache::PutToCache(GameFirebaseCache::GetTopBestPlayerKey(), list);
}
