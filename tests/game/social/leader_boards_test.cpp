// The leaderboard popup's boards, rows and own row against the service stand-in: sorted rows
// with positions, avatars and flags, one set of rows per scene, the avatar retry, and the sign-in
// from the popup up to the own row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/social/leader_boards.hpp"
#include "host/core/log.hpp"
#include "social_fixture.hpp"

namespace {

using SocialTest::kPlayerId;

// Fixture for the three board types. Its helpers are templates because each board has its own
// manager and row class, and they read the boards' own members such as _isLoaded directly.
class Boards : public SocialTest::Fixture {
protected:
    // Hands back what Run reports for the wait, so a test asserts it before indexing _list, which
    // is still empty on a board that has not loaded.
    template <class Board> bool Loaded(Board& board) {
        return Run([&] { return board._isLoaded; });
    }
    // The checks run from left to right, so a row without an Avatar or a texture gives false and
    // Width is never called on null. A width of 80 is what counts as the picture having arrived.
    template <class Row> static bool AvatarShown(const Row& row) {
        return row.Avatar && row.Avatar->MainTexture() && row.Avatar->MainTexture()->Width() == 80;
    }
};

// Level decides first and score breaks the tie: 102 leads with level 12 in spite of its score of
// 100, then 103 with 900 comes before 101 with 500, both at level 10. Neither the order of the
// Puts nor a plain score order would give this list.
TEST_F(Boards, TheStageBoardListsTheReplySortedWithPositionsAndLabels) {
    server.Put("101", 10, 500, 30, "VN", "Five hundred");
    server.Put("102", 12, 100, 30, "", "Twelve");
    server.Put("103", 10, 900, 30, "fr", "Nine hundred");
    auto& board = MakeBoard<V_LeaderStageManager, B_RankItem>();
    board.Show();
    // No frame has run yet, so Show itself must switch the loading sign on; it goes off once the
    // rows are there.
    EXPECT_TRUE(board.Loading->ActiveSelf());
    ASSERT_TRUE(Loaded(board));
    EXPECT_FALSE(board.Loading->ActiveSelf());
    EXPECT_EQ(Texts(board._list, &B_RankItem::TxtUserName),
              (std::vector<std::string>{"Twelve", "Nine hundred", "Five hundred"}));
    EXPECT_EQ(Texts(board._list, &B_RankItem::TxtStt), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Texts(board._list, &B_RankItem::TxtLevel),
              (std::vector<std::string>{"Stage : 12", "Stage : 10", "Stage : 10"}));
    EXPECT_EQ(Texts(board._list, &B_RankItem::TxtScore),
              (std::vector<std::string>{"Score : 100", "Score : 900", "Score : 500"}));
    EXPECT_EQ(board.Grid->GameObject().Transform().Children().size(), 3u);
    // The sorted list is kept for the process.
    ASSERT_TRUE(GameFirebaseCache::GetData(7));
    // "Twelve" was put second, so finding it at the front shows that the cached list is the ranked
    // one.
    EXPECT_EQ(GameFirebaseCache::GetData(7)->front().UserName, "Twelve");
    // Avatars arrive separately from the rows, hence a second wait after Loaded. Row 0 belongs to
    // id 102, the id looked up in the avatar cache next.
    ASSERT_TRUE(Run([&] { return AvatarShown(*board._list[0]); }));
    EXPECT_TRUE(AvatarCache::GetUserCache("102"));
}

TEST_F(Boards, TheTimeAndScoreBoardsShowTheTopThreeAsSpritesAndTheirOwnLabels) {
    // With every level at 7, time or score alone decides. Record 200 has the smallest time,
    // 123.46, and heads the time board as 123.5s; record 204 has the largest score, 400, and heads
    // the score board.
    for (int i = 0; i < 5; ++i) server.Put(std::to_string(200 + i), 7, 100 * i, 123.46f + i);
    auto& time = MakeBoard<V_LeaderTimeManager, V_LeaderItemTime>();
    auto& score = MakeBoard<V_LeaderScoreManager, V_LeaderItemScore>();
    time.Show();
    score.Show();
    ASSERT_TRUE(Loaded(time) && Loaded(score));
    EXPECT_EQ(time._list[0]->TxtTime->text, "Time : 123.5s");
    EXPECT_EQ(score._list[0]->TxtScore->text, "Score : 400");
    for (size_t i = 0; i < score._list.size(); ++i) {
        // Each row shows exactly one of the two position marks: indexes 0 to 2 the sprite, indexes
        // 3 and 4 the number.
        const bool top = i < 3;
        EXPECT_EQ(score._list[i]->SpriteStt->GameObject().ActiveSelf(), top) << i;
        EXPECT_EQ(score._list[i]->TxtStt->GameObject().ActiveSelf(), !top) << i;
    }
    EXPECT_EQ(score._list[3]->TxtStt->text, "4");
    std::vector<std::string> reads;
    for (const auto& r : server.Seen())
        if (r.path.rfind("/Leaderboard.json", 0) == 0) reads.push_back(r.path);
    std::sort(reads.begin(), reads.end()); // the two requests travel side by side
    // The time board asks the service by Level as well; the ranking by time among equal levels is
    // done in the program after the reply.
    EXPECT_EQ(reads, (std::vector<std::string>{"/Leaderboard.json?orderBy=%22Level%22&limitToLast=20",
                                               "/Leaderboard.json?orderBy=%22Score%22&limitToLast=20"}));
}

// The second Show falls while the request is out and the third after loading. Both must leave the
// board with four rows and a single read.
TEST_F(Boards, AShowWhileTheRequestIsOutAndALaterShowAddNoRows) {
    for (int i = 0; i < 4; ++i) server.Put(std::to_string(300 + i), i, i, i);
    auto& board = MakeBoard<V_LeaderStageManager, B_RankItem>();
    board.Show();
    board.Show();
    ASSERT_TRUE(Loaded(board));
    board.Show();
    // Frames for a wrongly repeated request or a second set of rows to turn up before anything is
    // counted.
    Step(5);
    EXPECT_EQ(board._list.size(), 4u);
    EXPECT_EQ(board.Grid->GameObject().Transform().Children().size(), 4u);
    size_t boardReads = 0;
    for (const auto& r : server.Seen()) boardReads += r.path.rfind("/Leaderboard.json", 0) == 0;
    EXPECT_EQ(boardReads, 1u);
}

// A "null" reply must not mark the board as loaded, because that flag would keep the next Show
// from asking again.
TEST_F(Boards, ABoardWithNoAnswerKeepsLoadingAndTheNextShowAsksAgain) {
    server.Plant("null");
    auto& board = MakeBoard<V_LeaderStageManager, B_RankItem>();
    board.Show();
    // There is no event to wait for when nothing should happen, so the test lets time pass in
    // place of Loaded.
    Settle(1);
    EXPECT_FALSE(board._isLoaded);
    EXPECT_TRUE(board.Loading->ActiveSelf());
    EXPECT_TRUE(board._list.empty());
    server.Plant(R"({"1": {"UserName": "Back", "Level": 1}})");
    board.Show();
    ASSERT_TRUE(Loaded(board));
    EXPECT_EQ(board._list[0]->TxtUserName->text, "Back");
}

TEST_F(Boards, AFailedAvatarStaysAsItIsAndIsRetriedAtTheNextShow) {
    server.Put("401", 3, 3, 3);
    social().pictureBase = "http://127.0.0.1:1/pictures"; // nothing answers there
    auto& board = MakeBoard<V_LeaderStageManager, B_RankItem>();
    board.Show();
    ASSERT_TRUE(Loaded(board));
    // This reference is used again after the second Show, which relies on a loaded board keeping
    // its row objects and not building new ones.
    B_RankItem& row = *board._list[0];
    Settle(1);
    Step(30);
    EXPECT_FALSE(row._isAvatarLoaded);
    EXPECT_FALSE(row.Avatar->MainTexture());
    // The address works again from here, but the row stays without a picture until Show is called,
    // since Show is what starts the retry.
    social().pictureBase = server.Pictures();
    board.Show();
    ASSERT_TRUE(Run([&] { return row._isAvatarLoaded; }));
    EXPECT_TRUE(AvatarShown(row));
}

TEST_F(Boards, FlagsFollowTheCountryCodeAndUnknownCodesKeepTheTemplateFlag) {
    // The flag images come from the real asset folder, so this test builds a scene of its own with
    // assetRoot set.
    Host::EngineConfig config = Host::TestScene::InMemory();
    config.assetRoot = TORVIK_ASSETS_DIR;
    Host::TestScene withAssets(config);
    // Makes a new row and a new, empty Flag for each code, so a texture found afterwards can only
    // come from that one Config call.
    auto flagOf = [&](const char* code) {
        Host::GameObject& obj = withAssets.Create("Row");
        auto& row = obj.AddComponent<B_RankItem>();
        row.Flag = &withAssets.Create("Flag", &obj.Transform()).AddComponent<Host::UITexture>();
        row.Config(1, LeaderConfig{"", "x", 1, 1, code, 1});
        return row.Flag->MainTexture();
    };
    auto vn = flagOf("VN");
    auto vnLower = flagOf("vn");
    auto none = flagOf("");
    ASSERT_TRUE(vn && none);
    // Case does not matter in the lookup: "VN" and "vn" give the same texture. An empty code has a
    // flag of its own, while the unknown "QQ" sets none and leaves the null of the new Flag.
    EXPECT_EQ(vn, vnLower);
    EXPECT_NE(vn, none);
    EXPECT_EQ(flagOf("QQ"), nullptr) << "no such flag: the template's image stays";
}

// ------------------------------------------------------------------ own row and sign-in

class OwnRow : public SocialTest::Fixture {
protected:
    // MyLeaderItem is the row object itself and not a pattern for copies, so its active state is
    // what RowShown reads.
    OwnRow() {
        Host::GameObject& obj = Ui("LeaderSelf");
        self = &obj.AddComponent<V_LeaderSelfManager>();
        self->ButtonLogin = Child("ButtonLogin", obj);
        self->MyLeaderItem = &RowTemplate<B_RankItem>();
    }
    bool RowShown() { return self->MyLeaderItem->GameObject().ActiveSelf(); }
    V_LeaderSelfManager* self = nullptr;
};

// The row appears at the end of the chain, so waiting for it covers login, name and upload. The
// record is then read from the service without another wait.
TEST_F(OwnRow, LoginThenNameThenUploadThenTheOwnRowIsShown) {
    Store().SetInt(GameSharedPref::kMaxLevel, 4);
    Store().SetInt(GameSharedPref::kScore, 2500);
    self->Show();
    EXPECT_TRUE(self->ButtonLogin->ActiveSelf());
    EXPECT_FALSE(RowShown());
    self->OnClickLogin();
    ASSERT_TRUE(Run([&] { return RowShown(); }));
    EXPECT_EQ(social().Logins().back(), (std::vector<std::string>{"public_profile", "email"}));
    EXPECT_EQ(CacheUtils::GetFbId(), kPlayerId);
    EXPECT_EQ(CacheUtils::GetUserName(), "Lan Anh");
    EXPECT_FALSE(self->ButtonLogin->ActiveSelf());
    EXPECT_EQ(self->MyLeaderItem->TxtUserName->text, "Lan Anh");
    // The stored max level of 4 is shown and uploaded as 3, one less.
    EXPECT_EQ(self->MyLeaderItem->TxtLevel->text, "Stage : 3");
    EXPECT_EQ(self->MyLeaderItem->TxtStt->text, "-1");
    auto row = server.Row(kPlayerId);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Find("Level")->AsNumber(), 3);
    EXPECT_EQ(row->Find("Score")->AsNumber(), 2500);
}

// No frame runs between Show and the checks: with a stored id the row has to appear within the
// call.
TEST_F(OwnRow, AStoredIdShowsTheOwnRowAtOnce) {
    SignedUp();
    self->Show();
    EXPECT_FALSE(self->ButtonLogin->ActiveSelf());
    EXPECT_TRUE(RowShown());
}

struct LoginCase {
    const char* name;
    Host::SocialNetwork::Outcome outcome;
    const char* tokenId;
    // Tested by its first character, so it must point to a string and never be null.
    const char* nameReply; // planted graph reply; empty: the stand-in's own
};
void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }

// OwnRow already brings the test base class, so only the parameter interface is added.
class FailedLogins : public OwnRow, public testing::WithParamInterface<LoginCase> {};

TEST_P(FailedLogins, ChangeNothingAndUploadNothing) {
    social().loginOutcome = GetParam().outcome;
    social().account.userId = GetParam().tokenId;
    if (*GetParam().nameReply) social().graphReplies["me?fields=name"] = GetParam().nameReply;
    Host::LogCapture log;
    self->Show();
    self->OnClickLogin();
    Step(10);
    EXPECT_TRUE(self->ButtonLogin->ActiveSelf());
    EXPECT_FALSE(RowShown());
    EXPECT_EQ(CacheUtils::GetUserName(), "");
    EXPECT_TRUE(server.Seen().empty());
    // Only the cases that get as far as the name reply are held to an error in the log.
    if (*GetParam().nameReply) {
        EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "ERROR : - LeaderSceneManager : "));
    }
}

// The cases fail at successive steps: two at the login itself, one at the id of a completed login,
// and two at the name, once as valid JSON with a number for a name and once as text that is not
// JSON.
INSTANTIATE_TEST_SUITE_P(
    Table, FailedLogins,
    testing::Values(LoginCase{"Cancelled", Host::SocialNetwork::Outcome::Cancelled, kPlayerId, ""},
                    LoginCase{"Error", Host::SocialNetwork::Outcome::Error, kPlayerId, ""},
                    LoginCase{"TokenIdWithAPath", Host::SocialNetwork::Outcome::Complete, "12/../../x", ""},
                    LoginCase{"UnreadableName", Host::SocialNetwork::Outcome::Complete, kPlayerId, "{\"name\": 5}"},
                    LoginCase{"NotJson", Host::SocialNetwork::Outcome::Complete, kPlayerId, "<html>"}));

} // namespace
