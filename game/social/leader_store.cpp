/*
 * Reads and writes player records in a Firebase table over its REST interface. GameFirebaseConfig
 * answers a board from GameFirebaseCache when it can; otherwise FirebaseManager builds an address
 * step by step and Build sends it. Replies pass through ReadBoard or ReadRecord, which clean each
 * field in RecordOf. The address under construction is a single shared string, so a chain must
 * start with GetAllData or GetDataById and end with Build. Uploads go through SaveData, which
 * forms its own address.
 */
#include "game/social/leader_store.hpp"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <utility>

#include "game/play/progress/cache_utils.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "game/play/util/json_utils.hpp"
#include "game/shell/http_client_main.hpp"
#include "game/social/detail/social_checks.hpp"
#include "host/core/data_value.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/net/http_client.hpp"
#include "host/social/social_network.hpp"

HOST_REGISTER(FirebaseManager, "FirebaseManager", HOST_FIELD(FirebaseAndroidUrl));
HOST_REGISTER(GameFirebaseConfig, "GameFirebaseConfig", HOST_FIELD(Table));

namespace {

// A variable that is set but empty counts as unset, so the fallback still applies.
std::string FromEnv(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

std::string Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    // Text of nothing but white space gives an empty string; this also keeps npos out of substr
    // below.
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return std::string(s.substr(b, e - b + 1));
}

std::string Encode(std::string_view s) { return Host::HttpClient::EncodePathSegment(s); }

// A number as an int: finite values are cut toward zero and held inside the int range.
int IntOf(const Host::DataValue& v, int fallback) {
    // Examples: 2.9 gives 2, -2.9 gives -2 and 1e12 gives 2147483647. The range is checked before
    // the cast because converting an out-of-range double to int is undefined.
    if (!v.IsNumber() || !std::isfinite(v.AsNumber())) return fallback;
    const double d = std::trunc(v.AsNumber());
    if (d > 2147483647.0) return 2147483647;
    if (d < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(d);
}

float FloatOf(const Host::DataValue& v) {
    if (!v.IsNumber()) return 0;
    const double d = v.AsNumber();
    // Values beyond 3.0e38 become 0 rather than being held at a limit; the bound lies just under
    // the largest float, so the cast below stays in range.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return 0;
    return static_cast<float>(d);
}

std::string StringOf(const Host::DataValue* v) { return v && v->IsString() ? v->AsString() : std::string(); }

// Only a value that is not an object is refused. A missing or malformed field costs just that
// field, so one bad entry does not remove the player from the board.
std::optional<LeaderConfig> RecordOf(const Host::DataValue& v) {
    if (!v.IsObject()) return std::nullopt;
    LeaderConfig r;
    r.FbId = StringOf(v.Find("FbId"));
    // The record itself stays in the list; with an empty id its row simply gets no avatar.
    if (!SocialChecks::IsSocialId(r.FbId)) r.FbId.clear(); // used in addresses: digits only
    r.UserName = SocialChecks::ShownName(StringOf(v.Find("UserName")));
    if (const auto* level = v.Find("Level")) r.Level = IntOf(*level, 0);
    if (const auto* time = v.Find("TotalTime")) r.TotalTime = FloatOf(*time);
    r.CountryCode = StringOf(v.Find("CountryCode"));
    // An empty code makes LoadFlag show the default flag.
    if (!SocialChecks::IsCountryCode(r.CountryCode)) r.CountryCode.clear();
    if (const auto* score = v.Find("Score")) r.Score = IntOf(*score, 0);
    return r;
}

// The upload's connection lives on the HTTP client's object (kept across scene loads), so a
// record sent as the scene changes still arrives; only the completion waits on the requester.
Host::Object& UploadOwner(Host::Object& requester) {
    // The requester owns the upload only when there is no HTTP client object.
    if (auto* http = VelmoGame::HTTPClientMain::Instance()) return http->GameObject();
    return requester;
}

std::string StoredSocialId() { return CacheUtils::GetFbId(); }

} // namespace

// ------------------------------------------------------------------ the player's record

LeaderConfig RankHandle::GetLeaderConfig() {
    LeaderConfig r;
    r.FbId = CacheUtils::GetFbId();
    r.UserName = CacheUtils::GetUserName();
    // The record holds one less than the stored maximum: 5 is sent as 4, and 0 would give -1,
    // which is raised to 0.
    r.Level = GameSharedPref::GetMaxLevel() - 1;
    if (r.Level < 0) r.Level = 0;
    r.TotalTime = CacheUtils::GetTime();
    r.CountryCode = CacheUtils::GetCountryCode();
    r.Score = GameSharedPref::GetScore();
    return r;
}

// ------------------------------------------------------------------ address builder

std::string FirebaseManager::BaseUrl() const {
    // White space goes first, since a trailing blank would hide the slashes from the loop below.
    // The slashes are dropped because the address builders add their own.
    std::string base = Trim(FromEnv("TORVIK_LEADERBOARD_URL", FirebaseAndroidUrl));
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

// Starts a new address and discards one left unfinished. Without a base the address stays empty,
// which Param passes over and Build reports as false.
FirebaseManager& FirebaseManager::GetAllData(std::string_view table) {
    const std::string base = BaseUrl();
    _url = base.empty() ? std::string() : base + "/" + Encode(table) + ".json";
    return *this;
}

FirebaseManager& FirebaseManager::GetDataById(std::string_view table, std::string_view id) {
    const std::string base = BaseUrl();
    // The id is inserted without encoding because IsSocialId admits digits only; any other id
    // leaves the address empty.
    _url = base.empty() || !SocialChecks::IsSocialId(id) ? std::string()
                                                         : base + "/" + Encode(table) + "/" + std::string(id) + ".json";
    return *this;
}

FirebaseManager& FirebaseManager::Param(std::string_view key, std::string_view value) {
    if (_url.empty()) return *this;
    // The first parameter follows "?", the later ones "&": orderBy and then limitToLast with 20
    // end in "&limitToLast=20".
    _url += _url.find('?') == std::string::npos ? '?' : '&';
    _url += Encode(key);
    _url += '=';
    _url += Encode(value);
    return *this;
}

FirebaseManager& FirebaseManager::OrderBy(std::string_view field) {
    // Firebase expects the field name as a JSON string, so the quotes are part of the value.
    return Param("orderBy", "\"" + std::string(field) + "\"");
}

FirebaseManager& FirebaseManager::LimitToFirst(int n) { return Param("limitToFirst", std::to_string(n)); }
// Firebase orders ascending, so the last n records are those with the highest values of the
// ordered field.
FirebaseManager& FirebaseManager::LimitToLast(int n) { return Param("limitToLast", std::to_string(n)); }

// Returns false, without running the callback, when there is no address to ask. The caller must
// handle that case itself.
bool FirebaseManager::Build(Host::Object& requester, TextCallback callback) {
    std::string url = Trim(_url);
    // Cleared before sending, whatever the outcome, so no parameters leak into the next chain on
    // this shared object.
    _url.clear();
    if (url.empty()) return false;
    VelmoGame::HTTPClientMain::Instance()->GETFullUrl(
        std::move(url), requester, [callback = std::move(callback)](const VelmoGame::HTTPResponseCallback& r) {
            if (!callback) return;
            // An exception thrown while a reply is handled is logged here and does not reach the
            // HTTP client.
            try {
                callback(std::string(r.text()));
            } catch (const std::exception& e) {
                Host::Log::Error(std::string("[FireBaseManager] - Build - ") + e.what());
            }
        });
    return true;
}

void FirebaseManager::SaveData(const std::string& json, std::string_view table, std::string_view id,
                               Host::Object& requester, std::function<void()> callback) {
    const std::string base = BaseUrl();
    // Nothing is sent and the callback does not run without a base address or a valid id.
    if (base.empty() || !SocialChecks::IsSocialId(id)) return;
    Host::HttpRequest put =
        Host::HttpRequest::PutJson(base + "/" + Encode(table) + "/" + std::string(id) + ".json", json);
    const auto& token = Host::Engine::Get().Service<Host::SocialNetwork>().CurrentAccessToken();
    // The token goes along only while the player is logged in; otherwise the request is sent
    // without one.
    if (token) put.bearerToken = token->token;
    // The upload can outlive the requester, so the completion checks this reference before it runs
    // the callback.
    Host::Ref<Host::Object> waiting(&requester);
    Host::Engine::Get().Service<Host::HttpClient>().Send(
        std::move(put), UploadOwner(requester),
        [waiting, callback = std::move(callback)](const Host::HttpResponse& r) {
            if (!r.ok) {
                Host::Log::Error("Upload failed: " + r.error);
                return;
            }
            Host::Log::Info("Upload complete!");
            if (callback && waiting) callback();
        });
}

// ------------------------------------------------------------------ the service

std::string GameFirebaseConfig::TableName() const { return Trim(FromEnv("TORVIK_LEADERBOARD_TABLE", Table)); }

// Tells an unreadable answer (no value) from a readable one without records (an empty list). The
// keys of the object are ignored and entries that are not objects are skipped.
std::optional<std::vector<LeaderConfig>> GameFirebaseConfig::ReadBoard(std::string_view text) {
    Host::DataParseResult parsed = Host::ParseData(text);
    if (!parsed.value || !parsed.value->IsObject()) return std::nullopt;
    std::vector<LeaderConfig> list;
    for (const auto& [key, value] : parsed.value->AsObject())
        if (auto record = RecordOf(value)) list.push_back(std::move(*record));
    return list;
}

std::optional<LeaderConfig> GameFirebaseConfig::ReadRecord(std::string_view text) {
    Host::DataParseResult parsed = Host::ParseData(text);
    if (!parsed.value) return std::nullopt;
    return RecordOf(*parsed.value);
}

void GameFirebaseConfig::GetDataConfig(int key, const std::string& order, int limit, Host::Object& requester,
                                       ListCallback callback, std::function<void()> failed) {
    // A cache hit answers before this method returns, and an empty cached list counts as a hit. A
    // fresh reply is not cached here; the board does that after sorting.
    if (const auto* cached = GameFirebaseCache::GetData(key)) {
        if (callback) callback(*cached);
        return;
    }
    // Copied because `failed` is moved into the reply handler, which is never called when Build
    // sends nothing.
    std::function<void()> notSent = failed;
    const bool sent = FirebaseManager::Instance()->GetAllData(TableName()).OrderBy(order).LimitToLast(limit).Build(
        requester, [callback = std::move(callback), failed = std::move(failed)](const std::string& text) {
            // An empty body is treated like an unreadable one and ends in `failed`.
            auto list = text.empty() ? std::nullopt : ReadBoard(text);
            if (list && callback)
                callback(*list);
            else if (!list && failed)
                failed();
        });
    if (!sent && notSent) notSent();
}

void GameFirebaseConfig::SaveScore(const LeaderConfig& record, Host::Object& requester,
                                   std::function<void()> callback) {
    // The stored id, not the one inside the record, decides which entry is written. Without it
    // nothing is sent and the callback does not run.
    const std::string id = StoredSocialId();
    if (id.empty()) return;
    auto json = JsonUtils::ExportDataString(record);
    if (!json) return;
    FirebaseManager::Instance()->SaveData(*json.value, TableName(), id, requester, std::move(callback));
}

void GameFirebaseConfig::PutLeaderboard() {
    if (StoredSocialId().empty()) return;
    // The service's own object is the requester, as there is no completion to wait for.
    SaveScore(RankHandle::GetLeaderConfig(), GameObject(), nullptr);
}

void GameFirebaseConfig::GetMyRank(Host::Object& requester, std::function<void(const LeaderConfig&)> callback) {
    // Without a stored id the address stays empty, so no request goes out and the callback never
    // runs.
    FirebaseManager::Instance()->GetDataById(TableName(), StoredSocialId()).Build(
        requester, [callback = std::move(callback)](const std::string& text) {
            if (text.empty() || !callback) return;
            if (auto record = ReadRecord(text)) callback(*record);
        });
}

// ------------------------------------------------------------------ cache

void GameFirebaseCache::PutToCache(int key, const std::vector<LeaderConfig>& list) { DataCacheDict.emplace(key, list); }

// Gives nullptr when the key holds no list. The pointer leads to the cached list itself, so
// callers that reorder it must copy it first, as Fill does.
const std::vector<LeaderConfig>* GameFirebaseCache::GetData(int key) {
    auto it = DataCacheDict.find(key);
    return it == DataCacheDict.end() ? nullptr : &it->second;
}
