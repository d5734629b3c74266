/*
 * Brings up the app's services on one persistent object and publishes the configuration that the
 * static calls read. OnCreate adds missing components, sends the first request and starts the
 * retry loop. Replies pass through OnConfigReply to PaserData, which publishes a usable document,
 * while an unusable one leads to GetOtherData. The results sit in an engine-wide SdkState rather
 * than in the component, and its loaded flag both ends the retries and makes later replies be
 * ignored.
 */
#include "game/shell/velmo_execute.hpp"

#include "game/play/audio/sound_utils.hpp"
#include "game/play/foundation/prefs.hpp"
#include "game/play/progress/cache_utils.hpp"
#include "game/play/util/json_utils.hpp"
#include "game/shell/admob_manager.hpp"
#include "game/shell/arcus_ads_manager.hpp"
#include "game/shell/dax_ads_manager.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/social/push_notifications.hpp"
#include "host/social/social_network.hpp"

namespace VelmoGame {

HOST_REGISTER(VelmoExecute, "VelmoGame::VelmoExecute", HOST_FIELD(urlDropbox), HOST_FIELD(urlParsebin),
              HOST_FIELD(GeoUrl), HOST_FIELD(PushId), HOST_FIELD(ProjectId));

namespace {

// What the start-up loaded, for the life of the engine (the game runs one per process).
class SdkState final : public Host::Subsystem {
public:
    explicit SdkState(Host::Engine&) {}
    bool init = false;
    bool loaded = false;
    std::optional<VelmoRespone::Config> config;
    std::optional<VelmoRespone::GameData> storeData;
    std::optional<std::vector<VelmoRespone::MoreGameData>> moreGames;
};

// Null when no engine is current; the static calls then answer false or an empty optional instead
// of failing.
SdkState* State() {
    Host::Engine* e = Host::Engine::Current();
    return e ? &e->Service<SdkState>() : nullptr;
}

bool IsTwoLetterCode(std::string_view code) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return code.size() == 2 && letter(code[0]) && letter(code[1]);
}

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    // For " ab " the first kept index is 1 and the last is 2, so the length is 2 - 1 + 1 = 2.
    // Blank text has returned above, so both searches find something here.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A component already placed on the object is kept, along with its settings.
template <class T> void EnsureOn(Host::GameObject& obj) {
    if (!obj.GetComponent<T>()) obj.AddComponent<T>();
}

} // namespace

bool VelmoExecute::IsInit() { return State() && State()->init; }
bool VelmoExecute::IsLoaded() { return State() && State()->loaded; }

const std::optional<VelmoRespone::Config>& VelmoExecute::GameConfig() {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const std::optional<VelmoRespone::Config> none;
    SdkState* s = State();
    return s ? s->config : none;
}
const std::optional<VelmoRespone::GameData>& VelmoExecute::StoreData() {
    static const std::optional<VelmoRespone::GameData> none;
    SdkState* s = State();
    return s ? s->storeData : none;
}
const std::optional<std::vector<VelmoRespone::MoreGameData>>& VelmoExecute::MoreGameList() {
    static const std::optional<std::vector<VelmoRespone::MoreGameData>> none;
    SdkState* s = State();
    return s ? s->moreGames : none;
}

bool VelmoExecute::IsSoundClassic() { return SoundUtils::classicSound; }
void VelmoExecute::IsSoundClassic(bool classic) { SoundUtils::classicSound = classic; }

void VelmoExecute::OnCreate() {
    SdkState* state = State();
    if (!state || state->init) return; // a second start-up object stays idle
    state->init = true;
    Host::GameObject& obj = GameObject();
    obj.GetEngine().DontDestroyOnLoad(obj);
    // GetData gives up silently when there is no HTTP client instance, so the components are added
    // before the first request.
    EnsureOn<HTTPClientMain>(obj);
    EnsureOn<DaxAdsManager>(obj);
    EnsureOn<AdmobManager>(obj);
    EnsureOn<ArcusAdsManager>(obj);

    GetData(urlDropbox);
    StartSocial();
    StartRoutine(RetryPrimary());
    StartPush();
    if (auto* ads = obj.GetComponent<DaxAdsManager>()) ads->Init();
}

void VelmoExecute::GetData(const std::string& url) {
    HTTPClientMain* http = HTTPClientMain::Instance();
    if (!http) return;
    // The country is asked for again on every call until a code is stored, which includes the
    // calls made by the retry loop.
    if (CacheUtils::GetCountryCode().empty())
        http->GETFullUrl(GeoUrl, *this, [this](const HTTPResponseCallback& r) { OnGeoReply(r); });
    http->GETFullUrl(url, *this, [this](const HTTPResponseCallback& r) { OnConfigReply(r); });
}

Host::Routine VelmoExecute::RetryPrimary() {
    for (;;) {
        // The wait comes first because OnCreate has already sent a request. The loop does not wait
        // for replies, so several requests can be under way at once; OnConfigReply drops those
        // that arrive after a document is published.
        co_await Host::Seconds(1);
        if (IsLoaded()) co_return;
        GetData(urlDropbox);
    }
}

void VelmoExecute::OnConfigReply(const HTTPResponseCallback& reply) {
    if (IsLoaded()) return; // the first document published wins
    if (reply.text().empty() || !PaserData(reply.text())) GetOtherData();
}

void VelmoExecute::GetOtherData() {
    if (IsLoaded()) return;
    // With responseCount starting at 1, the first failed reply requests the secondary address and
    // leaves 0. The next failure finds 0 < 1 and tries the built-in document, as do later ones
    // while nothing is loaded.
    if (responseCount < 1) {
        std::string why;
        std::optional<std::string> text = JsonUtils::ParserContentDataToText("config");
        if (!text)
            Host::Log::Error("The built-in configuration 'config' is missing; retrying the primary address");
        else if (!PaserData(*text, &why))
            Host::Log::Error("The built-in configuration 'config' is unusable (" + why +
                             "); retrying the primary address");
    } else {
        GetData(urlParsebin);
    }
    // The count drops on each failure, and the retry loop can go on indefinitely. Saturation keeps
    // it from overflowing, or wrapping to a positive value that would reopen the secondary
    // address.
    responseCount = Pelmora::SaturatingAdd(responseCount, -1);
}

bool VelmoExecute::PaserData(std::string_view jsonText, std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    SdkState* state = State();
    if (!state) return fail("no engine");
    if (state->loaded) return fail("a configuration is already loaded");
    Host::RecordResult<VelmoRespone::Config> parsed =
        JsonUtils::ParserDataFromJsonString<VelmoRespone::Config>(jsonText);
    if (!parsed) return fail(parsed.error);
    // This tests that the list is present, not that it has entries. All checks come before the
    // first write to the state, so a rejected document leaves nothing half published.
    if (!parsed.value->Inters) return fail("the document has no Inters");
    if (!parsed.value->Videos) return fail("the document has no Videos");

    state->config = std::move(parsed.value);
    // Copied from state->config because parsed.value has just been moved from.
    state->storeData = state->config->GameData;
    state->moreGames = state->config->MoreGames;
    state->loaded = true;
    // Called last, so the ad manager finds the complete document if it reads the static calls.
    if (auto* ads = DaxAdsManager::Instance()) ads->OnServerInit();
    return true;
}

void VelmoExecute::OnGeoReply(const HTTPResponseCallback& reply) {
    Host::RecordResult<GeoIP> geo = JsonUtils::ParserDataFromJsonString<GeoIP>(reply.text());
    // A failed lookup stores nothing, so the next GetData asks again. The length is checked before
    // the letters, which keeps the indexing in range for an empty code.
    if (!geo || !IsTwoLetterCode(geo.value->countryCode)) return;
    CacheUtils::SetCountryCode(geo.value->countryCode);
    Host::Log::Info("Country code: " + CacheUtils::GetCountryCode());
}

void VelmoExecute::StartSocial() {
    auto& social = GameObject().GetEngine().Service<Host::SocialNetwork>();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    social.Init(*this, [] {
        auto& s = Host::Engine::Get().Service<Host::SocialNetwork>();
        // The callback checks the state again, so the app is activated only if initialization
        // succeeded.
        if (s.IsInitialized()) s.ActivateApp();
    });
}

void VelmoExecute::StartPush() {
    if (PushId.empty()) return;
    auto& push = GameObject().GetEngine().Service<Host::PushNotifications>();
    push.SetLogLevel(Host::PushLogLevel::Verbose, Host::PushLogLevel::None);
    Host::Log::Info("PushId : " + PushId + " || ProjectId : " + ProjectId);
    push.StartInit(Trim(PushId), *this, {[](const std::string&) {}, [](const std::string&) {}});
    push.InFocusDisplaying(Host::PushDisplay::Notification);
}

} // namespace VelmoGame
