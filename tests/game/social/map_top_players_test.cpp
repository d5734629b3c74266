// The map's top players: the slots filled from the sorted list, the first player published for
// the free-life panels, and the top country's name asked for once.
#include <gtest/gtest.h>

#include <string>

#include "game/social/map_top_players.hpp"
#include "social_fixture.hpp"

namespace {

// Builds the map's slot list by hand, so a test chooses how many slots there are and can tell a
// filled one from an untouched one by its name text.
class TopPlayers : public SocialTest::Fixture {
protected:
    // Slots enter the list in creation order, so index 0 is the place of the first player. The
    // text "placed" marks a slot that nothing has written to.
    V_MapTopPlayerManager& Manager(int slots) {
        Host::GameObject& obj = Ui("MapTopPlayers");
        auto& m = obj.AddComponent<V_MapTopPlayerManager>();
        for (int i = 0; i < slots; ++i) {
            Host::GameObject& slotObj = Ui("Slot" + std::to_string(i), &obj.Transform());
            auto& slot = slotObj.AddComponent<V_MapTopPlayer>();
            slot.TxtUserName = Widget<Host::UILabel>("TxtUserName", slotObj);
            slot.TxtUserName->text = "placed";
            slot.TxtLevel = Widget<Host::UILabel>("TxtLevel", slotObj);
            slot.TxtScore = Widget<Host::UILabel>("TxtScore", slotObj);
            slot.Avatar = Widget<Host::UITexture>("Avatar", slotObj);
            m.MapTopPlayerList.emplace_back(&slot);
        }
        return m;
    }
    std::string Name(V_MapTopPlayerManager& m, size_t i) { return m.MapTopPlayerList[i]->TxtUserName->text; }
};

// Both players are at level 20, so the score must decide. The server writes "11" before "12", so
// the expected order cannot come from the reply's member order.
TEST_F(TopPlayers, TheBestScoreAmongEqualLevelsIsFirstAndBecomesTheTopPlayer) {
    server.Put("11", 20, 100, 5, "", "Hundred");
    server.Put("12", 20, 300, 5, "VN", "Three hundred");
    auto& m = Manager(3);
    ASSERT_TRUE(Run([&] { return V_MapTopPlayerManager::Top1Player.has_value(); }));
    EXPECT_EQ(server.Seen()[0].path, "/Leaderboard.json?orderBy=%22Level%22&limitToLast=15");
    EXPECT_EQ(V_MapTopPlayerManager::Top1Player->FbId, "12");
    EXPECT_EQ(Name(m, 0), "Three hundred");
    EXPECT_EQ(m.MapTopPlayerList[0]->TxtLevel->text, "Stage : 20");
    EXPECT_EQ(m.MapTopPlayerList[0]->TxtScore->text, "Score : 300");
    EXPECT_EQ(Name(m, 1), "Hundred");
    EXPECT_EQ(Name(m, 2), "placed") << "slots beyond the list keep what the scene placed";
    ASSERT_TRUE(GameFirebaseCache::GetData(6));
    // The picture needs a request of its own after the board's, so it is waited for separately.
    EXPECT_TRUE(Run([&] { return AvatarCache::GetUserCache("12") != nullptr; }));
}

TEST_F(TopPlayers, AnEmptyTableLeavesTheSlotsAndNoTopPlayer) {
    auto& m = Manager(2);
    // Waits for the board request and some further frames, so the checks below do not pass merely
    // because no answer has come yet.
    Settle(1);
    EXPECT_FALSE(V_MapTopPlayerManager::Top1Player);
    EXPECT_EQ(Name(m, 0), "placed");
    EXPECT_FALSE(GameFirebaseCache::GetData(6));
}

TEST_F(TopPlayers, TheTopCountryNameIsAskedForOnceAndOnlyForACountryCode) {
    Host::GameObject& obj = Ui("TopCountry");
    auto& slot = obj.AddComponent<V_MapTopCountry>();
    slot.TxtCountry = Widget<Host::UILabel>("TxtCountry", obj);
    slot.CountryServiceUrl = server.Base() + "/";
    // Neither value is a country code, so no request may leave for either; the frames below give a
    // wrong one time to show.
    slot.Config("../x");
    slot.Config("");
    Step(3);
    EXPECT_TRUE(server.Seen().empty());
    slot.Config("VN");
    ASSERT_TRUE(Run([&] { return slot.TxtCountry->text == "Top Country : Country VN"; }));
    EXPECT_EQ(server.Seen()[0].path, "/rest/v2/alpha/VN");
    // Cleared so that the next check proves Config writes the text again. No frame runs in
    // between, so the name must come from what is already held, not from a new answer.
    slot.TxtCountry->text.clear();
    slot.Config("FR");
    EXPECT_EQ(slot.TxtCountry->text, "Top Country : Country VN") << "the name of the first answer stays";
    EXPECT_EQ(server.Seen().size(), 1u);
}

} // namespace
