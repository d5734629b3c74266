#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/http_client_main.hpp"
#include "game/shell/velmo_respone.hpp"
#include "host/core/component.hpp"
#include "host/core/routine.hpp"

namespace VelmoGame {

// Starts the app's services once per process: fetches the remote configuration (primary
// address, retried every second; then the secondary once; then the built-in text resource
// "config"), looks up the player's country, starts the social network, push and the ad
// mediation. Its object is kept across scene loads and carries the ad mediation, both ad
// networks and the HTTP client (any of them the scene did not put there is added).
// What it loads stays for the process (here: for the engine) and is read through the static
// calls below.
class VelmoExecute : public Host::Component {
public:
    std::string urlDropbox;  // primary address of the configuration document
    std::string urlParsebin; // secondary address
    std::string GeoUrl;      // the geo service
    std::string PushId;      // push application id; empty: no push
    std::string ProjectId;   // logged beside PushId
    int responseCount = 1;   // tries of the secondary address left

    static bool IsInit();
    static bool IsLoaded();
    static const std::optional<VelmoRespone::Config>& GameConfig();
    static const std::optional<VelmoRespone::GameData>& StoreData();
    static const std::optional<std::vector<VelmoRespone::MoreGameData>>& MoreGameList();
    static bool IsSoundClassic();
    static void IsSoundClassic(bool classic);

    // A geo request while no country code is stored, then a configuration request to `url`.
    void GetData(const std::string& url);
    // The fallback after a failed answer: the secondary address once, then the built-in document.
    void GetOtherData();
    // Parses a document, checks it and publishes it with its ad rules, all at once. False, with
    // nothing changed and the reason in `why`, when the text is no usable document (it does not
    // parse, or lacks `Inters` or `Videos`) or a document was already published.
    static bool PaserData(std::string_view jsonText, std::string* why = nullptr);

protected:
    void OnCreate() override;

private:
    Host::Routine RetryPrimary();
    void OnConfigReply(const HTTPResponseCallback& reply);
    void OnGeoReply(const HTTPResponseCallback& reply);
    void StartSocial();
    void StartPush();
};

} // namespace VelmoGame
