#pragma once
// The map's short ranking of the best players, and the first of them for the free-life panels.
#include <optional>
#include <string>
#include <vector>

#include "game/play/foundation/singleton_game.hpp"
#include "game/social/leader_boards.hpp"
#include "game/social/leader_store.hpp"
#include "host/records/record.hpp"
#include "host/ui/ui_label.hpp"
#include "host/ui/ui_texture.hpp"

// One slot: name, "Stage : ", "Score : ", avatar and flag.
class V_MapTopPlayer : public LeaderRowBase {
public:
    Host::Ref<Host::UILabel> TxtLevel;
    Host::Ref<Host::UILabel> TxtScore;
    void Config(const LeaderConfig& record);
};

class V_MapTopBestScore : public LeaderRowBase {
public:
    Host::Ref<Host::UILabel> TxtScore;
    void Config(const LeaderConfig& record);
};

class V_MapTopBestTime : public LeaderRowBase {
public:
    Host::Ref<Host::UILabel> TxtTime;
    void Config(const LeaderConfig& record);
};

// The reply of the country-information service.
struct Country {
    std::string name;
};
HOST_RECORD(Country, name);

// A country's flag and name ("Top Country : " + name); the name is asked for once per process
// from the country-information service (`CountryServiceUrl` + "/rest/v2/alpha/" + code).
class V_MapTopCountry : public Pelmora::MonoBase {
public:
    Host::Ref<Host::UITexture> Flag;
    Host::Ref<Host::UILabel> TxtCountry;
    std::string CountryServiceUrl;
    static inline std::string CountryName;

    void Config(const std::string& code);
};

// Loads the best players once per scene (from the cache after the first time in a process) into
// its slots, in order; slots beyond the list keep what the scene placed in them.
class V_MapTopPlayerManager : public Pelmora::SingletonGame<V_MapTopPlayerManager> {
public:
    static constexpr int kLimit = 15;

    std::vector<Host::Ref<V_MapTopPlayer>> MapTopPlayerList;
    // The first of the sorted list: none until a list has arrived in this process.
    static inline std::optional<LeaderConfig> Top1Player;

    static std::string GetOrderTopPlayer() { return "Level"; }
    static std::string GetOrderBestTime() { return "Level"; }
    static std::string GetOrderBestScore() { return "Score"; }
    static std::string GetOrderBestCountry() { return "Level"; }

    void OnList(const std::vector<LeaderConfig>& reply);

protected:
    void OnStart() override;
};
