// The map scene as shipped, against the leaderboard stand-in holding 25 records: the top players,
// the leaderboard popup's three boards (at most 20 rows each, sorted as the boards sort), and
// hostile replies, of which the good records are shown and nothing crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "game/shell/main_screens.hpp"
#include "game/social/leader_boards.hpp"
#include "game/social/map_top_players.hpp"
#include "leaderboard_server.hpp"
#include "shell/shell_scenes.hpp"
#include "social_fixture.hpp"

namespace {

// Plays the map scene against a leaderboard server owned by the fixture and compares what the
// boards show with what the server was given. The server's address reaches the game through an
// environment variable, set before a scene opens. A test fills the server with records or one raw
// reply, opens the scene and steps frames until a loaded flag or the server's count of answers
// says the data came. Process-wide state is cleared before and after each test, since it would
// outlive the scene.
class MapScene : public ShellTest::ShellScenes {
protected:
    MapScene() {
        SocialTest::ForgetProcessState();
        setenv("TORVIK_LEADERBOARD_URL", server.Base().c_str(), 1);
    }
    ~MapScene() override {
        unsetenv("TORVIK_LEADERBOARD_URL");
        SocialTest::ForgetProcessState();
    }
    // Steps up to 600 frames with 5 ms of real time between them, so a reply has at least three
    // seconds to arrive. The condition is tested once more at the end, so it must be repeatable.
    template <class Done> bool Run(Done done) {
        for (int i = 0; i < 600 && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // Scores and times are scattered so that insertion order is not board order: i = 1, 2, 3 give
    // 2919, 838, 3757 and 137, 174, 121.
    void Records(int n) {
        for (int i = 0; i < n; ++i)
            // Levels repeat in threes, so every board has ties to break.
            server.Put(std::to_string(5000 + i), 10 + i / 3, (i * 7919) % 5000, 100.0 + (i * 37) % 90, i % 2 ? "VN" : "");
    }
    // Returns the scene's own popup, not a copy, so the caller sees its rows and loaded flag
    // change over later frames.
    V_PopupRank& OpenRank() {
        Find<V_MapManager>()->OnClickRank();
        V_PopupRank* rank = Find<V_PopupRank>();
        EXPECT_TRUE(rank && rank->PopupBase->IsOpen());
        return *rank;
    }
    template <class Row> static std::vector<LeaderConfig> Shown(const std::vector<Host::Ref<Row>>& rows) {
        std::vector<LeaderConfig> out;
        for (const auto& r : rows) out.push_back(r->_config);
        return out;
    }

    // Built before the constructor body and destroyed after the destructor body, so the address is
    // valid for as long as the variable holds it.
    LeaderboardTest::Server server;
};

TEST_F(MapScene, TheBoardsShowAtMostTwentyRowsSortedAsEachBoardSorts) {
    Records(25);
    Player(5, 10);
    Open("InfoGameScene");
    ASSERT_TRUE(Run([] { return V_MapTopPlayerManager::Top1Player.has_value(); }));
    // Only the last record, i = 24, reaches 10 + 24 / 3 = 18.
    EXPECT_EQ(V_MapTopPlayerManager::Top1Player->Level, 18);
    auto* top = Find<V_MapTopPlayerManager>();
    EXPECT_EQ(top->MapTopPlayerList[0]->TxtLevel->text, "Stage : 18");

    V_PopupRank& rank = OpenRank();
    ASSERT_TRUE(Run([&] { return rank._isLoaded; }));
    auto* time = Engine().FindObjectOfType<V_LeaderTimeManager>(true);
    auto* score = Engine().FindObjectOfType<V_LeaderScoreManager>(true);
    ASSERT_TRUE(time && score);
    EXPECT_FALSE(time->GameObject().ActiveSelf()) << "the time page waits for its tab";
    auto* tabs = Find<LeaderTabs>();
    tabs->ShowSecond();
    ASSERT_TRUE(Run([&] { return time->_isLoaded; }));
    // Showing the third tab deactivates the time page, so its load is awaited first.
    tabs->ShowThird();
    ASSERT_TRUE(Run([&] { return score->_isLoaded; }));
    EXPECT_FALSE(time->GameObject().ActiveSelf());
    EXPECT_TRUE(score->GameObject().ActiveSelf());

    struct Board {
        const char* name;
        std::vector<LeaderConfig> shown;
        void (*sort)(std::vector<LeaderConfig>&);
    };
    for (const Board& b : {Board{"stage", Shown(rank._list), LeaderBoards::SortByStage},
                           Board{"time", Shown(time->_list), LeaderBoards::SortByTime},
                           Board{"score", Shown(score->_list), LeaderBoards::SortByScore}}) {
        EXPECT_EQ(b.shown.size(), 20u) << b.name;
        std::vector<LeaderConfig> sorted = b.shown;
        b.sort(sorted);
        // Sorting a copy of the shown rows must change nothing, ties included.
        for (size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(sorted[i].FbId, b.shown[i].FbId) << b.name << " row " << i;
    }
    // Checks the direction separately, because the comparison above would also pass if board and
    // sort function were both reversed.
    EXPECT_GE(rank._list.front()->_config.Level, rank._list.back()->_config.Level);
    EXPECT_EQ(score->_list[0]->SpriteStt->sprite.Name(), "1-Text");
    EXPECT_EQ(score->_list[2]->SpriteStt->sprite.Name(), "3-Text");
    EXPECT_EQ(score->_list[3]->TxtStt->text, "4");
    // A second opening only retries avatars.
    Find<V_PopupRank>()->OnClickExit();
    OpenRank();
    Step(5);
    // Rows appended again on reopening would make this 40.
    EXPECT_EQ(rank._list.size(), 20u);
    // Without a stored social id, the sign-in button and no own row.
    auto* self = Find<V_LeaderSelfManager>();
    EXPECT_TRUE(self->ButtonLogin->ActiveSelf());
    EXPECT_FALSE(self->MyLeaderItem->GameObject().ActiveSelf());
}

struct HostileCase {
    const char* name;
    std::string reply;
    size_t rows;
};
// Without this, GoogleTest would print a failing case as raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileReplies : public MapScene, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileReplies, ShowTheGoodRecordsAndCrashNothing) {
    // Planted before the scene opens, so the first read already gets it.
    server.Plant(GetParam().reply);
    Player(5, 10);
    Open("InfoGameScene");
    V_PopupRank& rank = OpenRank();
    // The top players' read and the popup's, both answered in full, and their frames after.
    ASSERT_TRUE(Run([&] { return server.Answered() >= 2; }));
    // An answer sent is not yet an answer handled, so the game gets 20 more frames.
    for (int i = 0; i < 20; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    EXPECT_EQ(rank._list.size(), GetParam().rows);
    EXPECT_EQ(rank._isLoaded, GetParam().rows > 0);
    EXPECT_EQ(rank.Loading->ActiveSelf(), GetParam().rows == 0) << "no answer: loading stays";
    EXPECT_EQ(V_MapTopPlayerManager::Top1Player.has_value(), GetParam().rows > 0);
    EXPECT_EQ(SceneName(), "InfoGameScene");
}

// One record as a key and object without outer braces, so cases can join several: Good(1) has key
// 701 and level 1.
std::string Good(int i) {
    return "\"" + std::to_string(700 + i) + R"(": {"FbId": ")" + std::to_string(700 + i) +
           R"(", "UserName": "Good", "Level": )" + std::to_string(i) + R"(, "Score": 5, "CountryCode": "FR"})";
}

// A record with wrongly typed fields still counts as a row, while an entry that is no object is
// dropped: four entries with one plain string give 3.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileReplies,
    testing::Values(
        HostileCase{"Null", "null", 0}, HostileCase{"NotJson", "<html>500</html>", 0},
        HostileCase{"AList", "[1, 2, 3]", 0},
        HostileCase{"HugeStrings",
                    "{" + Good(1) + R"(, "9": {"UserName": ")" + std::string(3 << 20, 'W') + R"(", "FbId": ")" +
                        std::string(1 << 20, '9') + R"(", "CountryCode": ")" + std::string(1 << 20, 'A') + "\"}}",
                    2},
        HostileCase{"WrongTypes",
                    "{" + Good(2) + R"(, "8": {"UserName": [], "Level": {}, "Score": "lots", "TotalTime": true}})", 2},
        HostileCase{"OneBadRecordAmongGood", "{" + Good(1) + ", " + Good(2) + R"(, "x": "planted", )" + Good(3) + "}", 3},
        // Nesting past the parser's depth limit refuses the whole reply, without a crash.
        HostileCase{"TooDeepToParse", "{" + Good(1) + R"(, "7": )" + std::string(600, '[') + std::string(600, ']') + "}", 0}));

} // namespace
