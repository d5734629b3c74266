// The leaderboard store: the address builder, board reads against the service stand-in (cache,
// empty, "null", malformed and partly bad replies), the board orders and texts, and the upload
// under the stored id with the service's access rule.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/social/leader_boards.hpp"
#include "game/social/leader_store.hpp"
#include "host/core/log.hpp"
#include "social_fixture.hpp"

namespace {

using SocialTest::kPlayerId;
using SocialTest::kPlayerToken;

// ------------------------------------------------------------------ address builder

struct UrlCase {
    const char* name;
    const char* base;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // manager as their argument.
    std::string (*build)(FirebaseManager&);
    // An empty string means that the builder must refuse to give an address.
    const char* url;
};
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }

class Urls : public testing::TestWithParam<UrlCase> {
protected:
    Host::TestScene scene;
};

TEST_P(Urls, AreBuiltAsTheServiceReadsThem) {
    FirebaseManager& m = *FirebaseManager::Instance();
    // Set before the build, because the address is put together from this base.
    m.FirebaseAndroidUrl = GetParam().base;
    EXPECT_EQ(GetParam().build(m), GetParam().url);
}

// Parameters follow the order of the calls, the first joined with ? and the next with &, and the
// OrderBy field stands in encoded quotes. Slashes at the end of the base are dropped. A table name
// is percent-encoded, so its "/" becomes %2F and cannot open a new path segment. An id with a
// slash, dots, ? or # is refused instead, giving an empty address that stays empty when
// LimitToLast is chained on. A missing base does the same.
INSTANTIATE_TEST_SUITE_P(
    Table, Urls,
    testing::Values(
        UrlCase{"OrderThenLimit", "https://db.example.com",
                [](FirebaseManager& m) { return m.GetAllData("Leaderboard").OrderBy("Level").LimitToLast(20)._url; },
                "https://db.example.com/Leaderboard.json?orderBy=%22Level%22&limitToLast=20"},
        UrlCase{"LimitThenOrder", "https://db.example.com",
                [](FirebaseManager& m) { return m.GetAllData("Leaderboard").LimitToLast(15).OrderBy("Score")._url; },
                "https://db.example.com/Leaderboard.json?limitToLast=15&orderBy=%22Score%22"},
        UrlCase{"LimitToFirst", "https://db.example.com",
                [](FirebaseManager& m) { return m.GetAllData("T").LimitToFirst(3)._url; },
                "https://db.example.com/T.json?limitToFirst=3"},
        UrlCase{"NoTrailingSlash", "https://db.example.com//",
                [](FirebaseManager& m) { return m.GetAllData("T")._url; }, "https://db.example.com/T.json"},
        UrlCase{"TableEncoded", "https://db.example.com",
                [](FirebaseManager& m) { return m.GetAllData("my board/../x?y#z")._url; },
                "https://db.example.com/my%20board%2F..%2Fx%3Fy%23z.json"},
        UrlCase{"ById", "https://db.example.com",
                [](FirebaseManager& m) { return m.GetDataById("T", "100200300")._url; },
                "https://db.example.com/T/100200300.json"},
        UrlCase{"IdWithSlash", "https://db.example.com",
                [](FirebaseManager& m) { return m.GetDataById("T", "1/../../admin")._url; }, ""},
        UrlCase{"IdWithDots", "https://db.example.com", [](FirebaseManager& m) { return m.GetDataById("T", "..")._url; },
                ""},
        UrlCase{"IdWithQuery", "https://db.example.com",
                [](FirebaseManager& m) { return m.GetDataById("T", "12?auth=x").LimitToLast(1)._url; }, ""},
        UrlCase{"IdWithFragment", "https://db.example.com",
                [](FirebaseManager& m) { return m.GetDataById("T", "12#x")._url; }, ""},
        UrlCase{"NoBase", "", [](FirebaseManager& m) { return m.GetAllData("T").OrderBy("Level")._url; }, ""}));

// ------------------------------------------------------------------ reads

class Reads : public SocialTest::Fixture {
protected:
    // The list handed to the callback; none when it was not called.
    std::optional<std::vector<LeaderConfig>> Board(int key = 7, const char* order = "Level", int limit = 20) {
        // An optional, because an empty board and no answer are different results: "{}" gives a
        // list with no records, a failure gives no list at all.
        std::optional<std::vector<LeaderConfig>> got;
        bool failed = false;
        GameFirebaseConfig::Instance()->GetDataConfig(
            key, order, limit, requester, [&](const std::vector<LeaderConfig>& l) { got = l; }, [&] { failed = true; });
        // Either callback ends the wait. Run's own result is not needed, since an empty optional
        // already says that no list came.
        Run([&] { return got.has_value() || failed; });
        return got;
    }
};

// 25 records stand against a limit of 20, so a size of 20 shows the limit at work. The single
// recorded request also shows that a plain read fetches no avatars.
TEST_F(Reads, AReplyBecomesTheRecordsOfTheTableAtMostTheLimit) {
    for (int i = 0; i < 25; ++i) server.Put(std::to_string(1000 + i), i, 100 * i, 10.0 + i, "VN");
    auto board = Board(7, "Level", 20);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->size(), 20u);
    const auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/Leaderboard.json?orderBy=%22Level%22&limitToLast=20");
    EXPECT_TRUE(seen[0].authorization.empty()); // reads carry no token
}

TEST_F(Reads, ACachedListAnswersInTheSameCallWithoutARequest) {
    GameFirebaseCache::PutToCache(7, {LeaderConfig{"1", "Cached", 3, 1, "", 9}});
    GameFirebaseCache::PutToCache(7, {}); // the first list stays
    std::optional<std::vector<LeaderConfig>> got;
    // No frame runs before the result is checked, so the callback must be called inside
    // GetDataConfig. The failure callback is left out here; it is optional.
    GameFirebaseConfig::Instance()->GetDataConfig(7, "Level", 20, requester,
                                                  [&](const std::vector<LeaderConfig>& l) { got = l; });
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), 1u);
    EXPECT_EQ((*got)[0].UserName, "Cached");
    Step(5);
    EXPECT_TRUE(server.Seen().empty());
}

struct ReplyCase {
    const char* name;
    const char* reply;
    std::vector<std::string> names; // empty with `called` false: no callback
    // Tells apart two cases with the same empty `names`: a callback with no records and no
    // callback at all.
    bool called;
};
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

// Derives from Reads to use its Board helper and adds the parameter on top.
class Replies : public Reads, public testing::WithParamInterface<ReplyCase> {};

TEST_P(Replies, AreReadRecordByRecord) {
    server.Plant(GetParam().reply);
    Host::LogCapture log;
    auto board = Board();
    ASSERT_EQ(board.has_value(), GetParam().called);
    // Cases without a callback end here, so the log check below covers only the replies that were
    // accepted.
    if (!board) return;
    std::vector<std::string> names;
    for (const auto& r : *board) names.push_back(r.UserName);
    EXPECT_EQ(names, GetParam().names);
    EXPECT_FALSE(log.Contains(Host::LogLevel::Error, "")) << "a board read logs nothing";
}

// The reply as a whole must be a complete JSON object; null, empty text, a cut-off object, an
// array or a string all give no callback. Inside an object each entry stands alone: "planted", 42
// and null are skipped while A and B stay. A field of the wrong type does not cost the record
// either, it keeps its default, so the name 7 becomes an empty name. Markup in a name passes
// through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, Replies,
    testing::Values(
        ReplyCase{"Null", "null", {}, false}, ReplyCase{"EmptyText", "", {}, false},
        ReplyCase{"Malformed", R"({"1": {"UserName": "A")", {}, false},
        ReplyCase{"AnArray", R"([{"UserName": "A"}])", {}, false}, ReplyCase{"AString", R"("board")", {}, false},
        ReplyCase{"EmptyObject", "{}", {}, true},
        ReplyCase{"OneBadRecordAmongGood",
                  R"({"1": {"UserName": "A", "Level": 3}, "2": "planted", "3": 42, "4": null, "5": {"UserName": "B"}})",
                  {"A", "B"}, true},
        ReplyCase{"WrongTypesKeepDefaults",
                  R"({"1": {"UserName": 7, "Level": "33", "Score": [1], "TotalTime": {}, "CountryCode": 1}})", {""},
                  true},
        ReplyCase{"NamesRenderLiterally", R"({"1": {"UserName": "[b]<i>%s{0}</i>"}})", {"[b]<i>%s{0}</i>"}, true}));

TEST_F(Reads, HostileFieldsAreHeldToWhatTheRowsCanShow) {
    // The raw string is split so that a name of 100000 characters can be put in the middle of the
    // JSON.
    server.Plant(R"({"1": {"FbId": "../../admin", "UserName": ")" + std::string(100000, 'x') +
                 R"(", "Level": 1e300, "Score": -1e300, "TotalTime": 1e300, "CountryCode": "../../x"},
                   "2": {"FbId": "555", "Level": 12.9, "CountryCode": "Vn"}})");
    auto board = Board();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->size(), 2u);
    const LeaderConfig& a = (*board)[0];
    EXPECT_EQ(a.FbId, "");        // never put into an address
    // The name is cut down to 64 characters; the record itself is kept.
    EXPECT_EQ(a.UserName.size(), 64u);
    // 1e300 is beyond an int and is held at the largest one, and -1e300 at the smallest, written
    // as -2147483647 - 1 because 2147483648 does not fit an int literal. The time is not held at a
    // limit: a value too large for a float becomes 0.
    EXPECT_EQ(a.Level, 2147483647);
    EXPECT_EQ(a.Score, -2147483647 - 1);
    EXPECT_EQ(a.TotalTime, 0.0f);
    EXPECT_EQ(a.CountryCode, ""); // the default flag
    const LeaderConfig& b = (*board)[1];
    EXPECT_EQ(b.FbId, "555");
    // Fractions are cut off and not rounded: 12.9 gives 12.
    EXPECT_EQ(b.Level, 12);
    // The letters keep their case here; the flag lookup is what ignores it.
    EXPECT_EQ(b.CountryCode, "Vn");
}

TEST_F(Reads, AFailedRequestCallsNothingAndNoBaseSendsNothing) {
    FirebaseManager::Instance()->FirebaseAndroidUrl = "http://127.0.0.1:1";
    EXPECT_FALSE(Board());
    FirebaseManager::Instance()->FirebaseAndroidUrl = "";
    // This read uses key 7 again, so it also shows that the failed one before left no list in the
    // cache to answer from.
    EXPECT_FALSE(Board());
    EXPECT_TRUE(server.Seen().empty());
}

TEST_F(Reads, AReplyForABoardThatIsGoneIsDropped) {
    server.Put("1", 1, 1, 1);
    bool called = false;
    // The request gets a requester of its own, so that it can be destroyed while the fixture's
    // requester lives on.
    Host::GameObject& board = scene.Create("Board");
    GameFirebaseConfig::Instance()->GetDataConfig(7, "Level", 20, board,
                                                  [&](const std::vector<LeaderConfig>&) { called = true; });
    // Destroyed before any frame has run, so the reply can only come in after the board is gone.
    Engine().Destroy(board);
    // Key 8 keeps this read away from anything cached under 7, so it has to make the full trip.
    // Waiting for it also gives the first reply time to arrive.
    EXPECT_TRUE(Board(8)) << "a later read of a live requester still arrives";
    Step(3);
    EXPECT_FALSE(called);
}

// ------------------------------------------------------------------ orders and texts

LeaderConfig Rec(const char* name, int level, int score, float time) {
    // The fields of LeaderConfig stand in another order than these parameters: time comes before
    // the country code and score is last. The id and the country are left empty, as the orders do
    // not use them.
    return LeaderConfig{"", name, level, time, "", score};
}

std::vector<std::string> Names(const std::vector<LeaderConfig>& list) {
    std::vector<std::string> out;
    for (const auto& r : list) out.push_back(r.UserName);
    return out;
}

struct SortCase {
    const char* name;
    // Sorts the list in place.
    void (*sort)(std::vector<LeaderConfig>&);
    std::vector<LeaderConfig> reply;
    std::vector<std::string> ranked;
};
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class Orders : public testing::TestWithParam<SortCase> {};

TEST_P(Orders, RankTheReplyAndKeepTiesInReplyOrder) {
    // A copy, since the parameter is const and the sort changes its list.
    std::vector<LeaderConfig> list = GetParam().reply;
    GetParam().sort(list);
    EXPECT_EQ(Names(list), GetParam().ranked);
}

// By stage: level, then score, larger first; in StageTies a, b and d share level 5 and score 10,
// so they keep their reply order and their times 0, 9 and 1 play no part. By time: level still
// comes first, so c leads with level 11 in spite of 999 seconds, then b and d with 120.5 come
// before a with 300. By score: c leads with 900, then among the 500s level 3 comes before level 1,
// with b before d as in the reply.
INSTANTIATE_TEST_SUITE_P(
    Table, Orders,
    testing::Values(
        SortCase{"StageThreeRecords", LeaderBoards::SortByStage,
                 {Rec("a", 10, 500, 0), Rec("b", 12, 100, 0), Rec("c", 10, 900, 0)}, {"b", "c", "a"}},
        SortCase{"StageTies", LeaderBoards::SortByStage,
                 {Rec("a", 5, 10, 0), Rec("b", 5, 10, 9), Rec("c", 6, 0, 0), Rec("d", 5, 10, 1)}, {"c", "a", "b", "d"}},
        SortCase{"TimeSmallerFirstAmongEqualLevels", LeaderBoards::SortByTime,
                 {Rec("a", 10, 0, 300), Rec("b", 10, 0, 120.5f), Rec("c", 11, 0, 999), Rec("d", 10, 0, 120.5f)},
                 {"c", "b", "d", "a"}},
        SortCase{"ScoreThenLevel", LeaderBoards::SortByScore,
                 {Rec("a", 1, 500, 0), Rec("b", 3, 500, 0), Rec("c", 1, 900, 0), Rec("d", 3, 500, 0)},
                 {"c", "b", "d", "a"}}));

struct TimeCase {
    float seconds;
    const char* text;
};
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.seconds; }

class TimeTexts : public testing::TestWithParam<TimeCase> {};

// The text carries at most one decimal, and a zero decimal is dropped together with its point.
TEST_P(TimeTexts, RoundToOneDecimalHalfToEven) {
    EXPECT_EQ(LeaderBoards::TimeText(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, TimeTexts,
                         testing::Values(TimeCase{123.46f, "Time : 123.5s"}, TimeCase{12.0f, "Time : 12s"},
                                         TimeCase{0.25f, "Time : 0.2s"}, TimeCase{0.75f, "Time : 0.8s"},
                                         TimeCase{59.96f, "Time : 60s"}, TimeCase{0.0f, "Time : 0s"},
                                         TimeCase{7.04f, "Time : 7s"}));

// ------------------------------------------------------------------ uploads

class Uploads : public SocialTest::Fixture {
protected:
    // Opens the session whose token goes with a write. The stored id comes separately from
    // SignedUp, so the tests can have one without the other.
    void SignIn() {
        bool done = false;
        social().LogInWithReadPermissions({"public_profile"}, requester, [&](const Host::SocialResult&) { done = true; });
        Run([&] { return done; });
    }
    bool Save(const LeaderConfig& record) {
        bool completed = false;
        GameFirebaseConfig::Instance()->SaveScore(record, requester, [&] { completed = true; });
        return completed;
    }
};

TEST_F(Uploads, TheRecordGoesUnderTheStoredIdWhateverItsFbIdSays) {
    SignedUp();
    SignIn();
    // Capturing starts before the upload so that its log line is not missed.
    Host::LogCapture log;
    bool completed = false;
    GameFirebaseConfig::Instance()->SaveScore(LeaderConfig{"999", "Lan Anh", 4, 61.5f, "VN", 1200}, requester,
                                              [&] { completed = true; });
    Run([&] { return completed; });
    EXPECT_TRUE(completed);
    EXPECT_TRUE(log.Contains("Upload complete!"));
    // The stored id alone chooses the address. The record's own FbId, 999, travels only as a field
    // in the body.
    EXPECT_FALSE(server.Row("999"));
    auto row = server.Row(kPlayerId);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Find("Level")->AsNumber(), 4);
    EXPECT_EQ(row->Find("FbId")->AsString(), "999");
    const auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "PUT");
    EXPECT_EQ(seen[0].path, "/Leaderboard/1234567890.json");
    EXPECT_EQ(seen[0].authorization, std::string("Bearer ") + kPlayerToken);
    // Compared as text, which fixes the order of the fields and the form of the numbers as well as
    // their values.
    EXPECT_EQ(seen[0].body, R"({"FbId":"999","UserName":"Lan Anh","Level":4,"TotalTime":61.5,"CountryCode":"VN","Score":1200})");
}

TEST_F(Uploads, NothingIsSentWithoutAStoredIdOrWithOneThatIsNotASocialId) {
    // A token is at hand from here on, so the stored id is the only reason left for nothing being
    // sent.
    SignIn();
    for (const char* id : {"", "../admin", "12/34", "12?x", "12#x", "abc"}) {
        Store().SetString(CacheUtils::kFbId, id);
        // Both ways to upload are tried with each id: the record passed in, and the one
        // PutLeaderboard takes for itself.
        Save(RankHandle::GetLeaderConfig());
        GameFirebaseConfig::Instance()->PutLeaderboard();
    }
    Step(10);
    EXPECT_TRUE(server.Seen().empty());
}

TEST_F(Uploads, ARefusedWriteIsLoggedAsAFailedUploadAndCompletesNothing) {
    SignedUp("555"); // stored id of another account than the token's
    SignIn();
    Host::LogCapture log;
    bool completed = false;
    // The stored id is well formed, so the request does go out; it is the service that turns it
    // down, because the token belongs to another account.
    GameFirebaseConfig::Instance()->SaveScore(RankHandle::GetLeaderConfig(), requester, [&] { completed = true; });
    Settle(1);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Upload failed: HTTP 401"));
    EXPECT_FALSE(log.Contains(kPlayerToken)) << "the token is never logged";
    EXPECT_FALSE(server.Row("555"));
}

// The stored id is enough for the program to send the write, but without a session the service
// answers 401 and keeps no row.
TEST_F(Uploads, WithoutASignInTheServiceRefusesTheWrite) {
    SignedUp();
    Host::LogCapture log;
    GameFirebaseConfig::Instance()->PutLeaderboard();
    Settle(1);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Upload failed: HTTP 401"));
    EXPECT_EQ(server.Rows(), 0u);
}

// Each value is stored through its own key and read back in one record. The level is one less than
// the stored max level, so 6 gives 5.
TEST_F(Uploads, TheOwnRecordIsBuiltFromTheStoredValues) {
    SignedUp();
    Store().SetInt(GameSharedPref::kMaxLevel, 6);
    Store().SetInt(GameSharedPref::kScore, 4321);
    Store().SetString(CacheUtils::kCountryCode, "VN");
    CacheUtils::SetTime(90.5f);
    const LeaderConfig r = RankHandle::GetLeaderConfig();
    EXPECT_EQ(r.FbId, kPlayerId);
    EXPECT_EQ(r.UserName, "Lan Anh");
    EXPECT_EQ(r.Level, 5);
    EXPECT_EQ(r.Score, 4321);
    EXPECT_EQ(r.CountryCode, "VN");
    EXPECT_FLOAT_EQ(r.TotalTime, 90.5f);
}

} // namespace
