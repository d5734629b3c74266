#pragma once
// The remote configuration document and the geo service's reply. Keys are the field names as
// they stand; a missing key keeps its default.
#include <optional>
#include <string>
#include <vector>

#include "host/records/record.hpp"

namespace VelmoRespone {

struct AdConfig {
    bool BannerShow = false;
    bool InterShow = false;
    bool VideoShow = false;
    bool InterRevert = false; // the second network first for interstitials
};
HOST_RECORD(AdConfig, BannerShow, InterShow, VideoShow, InterRevert);

struct DaxBannerAction {
    std::string action;
    bool show = false;
};
HOST_RECORD(DaxBannerAction, action, show);

// Shown on every count-th occasion of the action; -1: never.
struct DaxInterAction {
    std::string action;
    int count = 0;
};
HOST_RECORD(DaxInterAction, action, count);

// "admob" or "arcus"; `view` rewarded videos before the next network's turn.
struct DaxVideoMediation {
    std::string mediation;
    int view = 0;
    int priority = 0;
};
HOST_RECORD(DaxVideoMediation, mediation, view, priority);

struct MoreGameData {
    std::string icon;
    std::string name;
    int star = 0;
    std::string url;
};
HOST_RECORD(MoreGameData, icon, name, star, url);

struct GameData {
    int Version = 0;
    int Rate = 0; // results after which the rate-us popup opens
    std::string GameServer;
};
HOST_RECORD(GameData, Version, Rate, GameServer);

// A document is usable only with both `Inters` and `Videos`; without `AdConfig` every ad kind
// is off, without `Banners` no banner shows, without `GameData` there is no store data.
struct Config {
    VelmoRespone::AdConfig AdConfig;
    std::vector<DaxBannerAction> Banners;
    std::optional<std::vector<DaxInterAction>> Inters;
    std::optional<std::vector<DaxVideoMediation>> Videos;
    std::optional<std::vector<MoreGameData>> MoreGames;
    std::optional<VelmoRespone::GameData> GameData;
};
HOST_RECORD(Config, AdConfig, Banners, Inters, Videos, MoreGames, GameData);

} // namespace VelmoRespone

// The geo service's reply; only `countryCode` is used.
struct GeoIP {
    std::string country;
    std::string countryCode;
};
HOST_RECORD(GeoIP, country, countryCode);
