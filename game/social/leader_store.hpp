#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/foundation/singleton_game.hpp"
#include "host/records/record.hpp"

// One player's row of the online leaderboard, as the service stores it under the player's
// social id (the JSON keys are the field names, in this order).
struct LeaderConfig {
    std::string FbId;
    std::string UserName;
    int Level = 0; // levels cleared
    float TotalTime = 0;
    std::string CountryCode;
    int Score = 0;
};
HOST_RECORD(LeaderConfig, FbId, UserName, Level, TotalTime, CountryCode, Score);

// The social graph's answer to "me?fields=name".
struct FbName {
    std::string name;
};
HOST_RECORD(FbName, name);

// The player's own record from the stored values.
class RankHandle {
public:
    static LeaderConfig GetLeaderConfig();
};

// The leaderboard service's address builder and its two calls. The base address and the table
// are scene values; when TORVIK_LEADERBOARD_URL (or TORVIK_LEADERBOARD_TABLE) is set in the
// environment it takes their place. With no base address every read and write is skipped.
class FirebaseManager : public Pelmora::SingletonGame<FirebaseManager> {
public:
    using TextCallback = std::function<void(const std::string&)>;

    std::string FirebaseAndroidUrl; // without a trailing "/"
    std::string _url;

    // The base in use: the environment's or the scene value, less trailing "/".
    std::string BaseUrl() const;

    // Each path segment (table, id) is percent-encoded; an id that is not a social id (digits
    // only) leaves the address empty, so nothing is sent.
    FirebaseManager& GetAllData(std::string_view table);
    FirebaseManager& GetDataById(std::string_view table, std::string_view id);
    // "?" before the first parameter, "&" before every later one.
    FirebaseManager& OrderBy(std::string_view field);
    FirebaseManager& LimitToFirst(int n);
    FirebaseManager& LimitToLast(int n);
    // GETs the address built; `callback` gets the reply text, empty when the request failed, and
    // only while `requester` lives. Nothing is sent (and nothing called) for an empty address:
    // false then.
    bool Build(Host::Object& requester, TextCallback callback);
    // PUTs `json` under base/table/id.json with the signed-in account's token in the
    // Authorization header. A failure is logged ("Upload failed: ..."), else "Upload complete!"
    // and then `callback` while `requester` lives.
    void SaveData(const std::string& json, std::string_view table, std::string_view id, Host::Object& requester,
                  std::function<void()> callback);

private:
    FirebaseManager& Param(std::string_view key, std::string_view value);
};

// The leaderboard reads and the player's upload.
class GameFirebaseConfig : public Pelmora::SingletonGame<GameFirebaseConfig> {
public:
    using ListCallback = std::function<void(const std::vector<LeaderConfig>&)>;

    std::string Table;

    std::string TableName() const;

    // A cached list calls back at once; else GET of the table ordered by `order`, the last
    // `limit` records. A failed request, "null", or a reply that is not a JSON object calls
    // nothing but `failed` (which lets a board ask again); otherwise the records that read as
    // records, in reply order.
    void GetDataConfig(int key, const std::string& order, int limit, Host::Object& requester, ListCallback callback,
                       std::function<void()> failed = {});
    // Writes `record` under the stored social id (whatever its FbId says); nothing without one.
    void SaveScore(const LeaderConfig& record, Host::Object& requester, std::function<void()> callback);
    // The player's own record, when a social id is stored.
    void PutLeaderboard();
    void GetMyRank(Host::Object& requester, std::function<void(const LeaderConfig&)> callback);

    // A board reply read record by record: a member that is not an object is skipped, a field
    // of the wrong type keeps its default. None for anything but a JSON object.
    static std::optional<std::vector<LeaderConfig>> ReadBoard(std::string_view text);
    // One record, leniently as above; none when `value` is not an object.
    static std::optional<LeaderConfig> ReadRecord(std::string_view text);
};

// The boards' lists, kept for the life of the process: the first list put under a key stays.
class GameFirebaseCache {
public:
    static inline std::map<int, std::vector<LeaderConfig>> DataCacheDict;

    static void PutToCache(int key, const std::vector<LeaderConfig>& list);
    static const std::vector<LeaderConfig>* GetData(int key);

    static int GetTopBestTimeKey() { return 3; }
    static int GetTopBestScoreKey() { return 4; }
    static int GetTopBestCountryKey() { return 5; }
    static int GetTopBestPlayerKey() { return 6; }
    static int GetLeaderStageKey() { return 7; }
    static int GetLeaderScoreKey() { return 8; }
    static int GetLeaderTimeKey() { return 9; }
};
