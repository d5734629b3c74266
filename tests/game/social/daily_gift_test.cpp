// The daily gift over eight days on a faked clock, the timed free-life panel, the daily panels
// for the top player and the top player's country, and the rewarded-video panel's id check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/dax_ads_manager.hpp"
#include "game/social/daily_gift.hpp"
#include "social_fixture.hpp"

namespace {

using SocialTest::kPlayerId;

class Gifts : public SocialTest::Fixture {
protected:
    Gifts() {
        labels = MapScreen();
        // Five lives is the base for the totals below: one claim of day 1 gives 6, and a whole
        // cycle gives 14.
        Store().SetInt(GameSharedPref::kLife, 5);
    }

    // The map scene starting: a fresh daily-gift popup with its seven days.
    V_PopupDailyGift& MapStart() {
        // The old popup goes first, so each call runs the start of a new one. What carries over
        // from visit to visit is the stored state, not the object.
        if (gift) Engine().Destroy(gift->GameObject());
        Host::GameObject& obj = Ui("PopupDailyGift");
        gift = &obj.AddComponent<V_PopupDailyGift>();
        for (int d = 1; d <= 7; ++d) {
            Host::GameObject& item = Ui("Day" + std::to_string(d), &obj.Transform());
            auto& day = item.AddComponent<V_DailyItem>();
            day.TxtDay = Widget<Host::UILabel>("TxtDay", item);
            day.ButtonGet = Child("ButtonGet", item);
            day.TickIcon = Child("TickIcon", item);
            // Both markers start hidden, so any that Days() finds visible was switched on by the
            // popup.
            day.ButtonGet->SetActive(false);
            day.TickIcon->SetActive(false);
            gift->DailyItemList.emplace_back(&day);
        }
        // The popup's start needs a frame. It must have run before a test calls Show or reads the
        // days.
        Step();
        return *gift;
    }
    // "b" claimable, "t" ticked, "-" neither, per day.
    std::string Days() {
        std::string out;
        // The button is looked at first, so a day with both markers on would read as "b". Day 1
        // claimed and day 2 open gives "tb-----".
        for (auto& day : gift->DailyItemList)
            out += day->ButtonGet->ActiveSelf() ? 'b' : day->TickIcon->ActiveSelf() ? 't' : '-';
        return out;
    }

    MapLabels labels;
    V_PopupDailyGift* gift = nullptr;
};

TEST_F(Gifts, EightDaysOfVisitsUnlockOneDayEachAndTheEighthStartsTheCycleAgain) {
    DailyUtils::SetIndexReward(); // the first run of the menu
    // Each row is the state on that day before its claim: the earlier days ticked, the day itself
    // claimable and the rest locked.
    const std::vector<std::string> expected = {"b------", "tb-----", "ttb----", "tttb---",
                                               "ttttb--", "tttttb-", "ttttttb"};
    for (int day = 1; day <= 7; ++day) {
        MapStart().Show();
        EXPECT_EQ(Days(), expected[static_cast<size_t>(day - 1)]) << "day " << day;
        EXPECT_EQ(gift->DailyItemList[static_cast<size_t>(day - 1)]->TxtDay->text, "Day " + std::to_string(day));
        gift->DailyItemList[static_cast<size_t>(day - 1)]->OnClickGet();
        // A second visit the same day unlocks nothing.
        MapStart().Show();
        // The index moves with the calendar day, not with the visits, so it still equals the day
        // after the second start.
        EXPECT_EQ(DailyUtils::GetIndexReward(), day);
        NextDay();
    }
    // The first six days add six lives in all and the seventh adds three: 5 + 6 + 3 = 14. Both
    // life labels must show the same total.
    EXPECT_EQ(Lives(), 5 + 6 + 3);
    EXPECT_EQ(labels.message->text, "You Get 3 Life");
    EXPECT_EQ(labels.mapLife->text, "Life 14");
    EXPECT_EQ(labels.infoLife->text, "x14");
    // The loop has already moved the clock on after day 7, so this is the eighth day. The seven
    // ticks are cleared and the index restarts at 1.
    MapStart().Show();
    EXPECT_EQ(Days(), "b------");
    EXPECT_EQ(DailyUtils::GetIndexReward(), 1);
}

TEST_F(Gifts, AClaimedOrLockedDayCannotBeClaimed) {
    DailyUtils::SetIndexReward();
    MapStart().Show();
    auto& first = *gift->DailyItemList[0];
    first.OnClickGet();
    // The handlers are called directly, past the hidden buttons, so the refusal has to come from
    // the day's own state. Of the three calls one counts, taking lives from 5 to 6.
    first.OnClickGet();
    gift->DailyItemList[3]->OnClickGet();
    EXPECT_EQ(Lives(), 6);
    EXPECT_TRUE(DailyUtils::IsRecieve(1));
    EXPECT_FALSE(DailyUtils::IsRecieve(4));
}

TEST_F(Gifts, DaysNotVisitedUnlockNothingAndAnUnreadableDayCountsAsNone) {
    DailyUtils::SetIndexReward();
    MapStart();
    // Five days pass without a visit. The next start unlocks one more day, not five, and the
    // unclaimed first day stays claimable.
    for (int i = 0; i < 5; ++i) NextDay();
    MapStart().Show();
    EXPECT_EQ(Days(), "bb-----");
    Store().SetString(V_PopupDailyGift::kDayKey, "Tuesday");
    MapStart().Show();
    EXPECT_EQ(Days(), "bb-----") << "an unreadable day is no day: the next visit is the first";
    // The unreadable text is replaced by today's date, so later visits have a valid day to compare
    // with.
    EXPECT_EQ(Store().GetString(V_PopupDailyGift::kDayKey), now.DateText());
}

// ------------------------------------------------------------------ timed panel

class Timed : public Gifts {
protected:
    // The defaults are an hour's wait and two lives. A type of 0 is claimed by its button, 1 by a
    // rewarded video with the panel's Id, and any other grants nothing. The popup lists the panel
    // because the tests open it through free->Show().
    V_FreeItemHour& Panel(int type, int id = 7) {
        Host::GameObject& obj = Ui("FreeHour");
        auto& p = obj.AddComponent<V_FreeItemHour>();
        p.Key = "free_hour";
        p.TimeReward = 3600;
        p.Life = 2;
        p.Type = type;
        p.Id = id;
        p.TxtTime = Widget<Host::UILabel>("TxtTime", obj);
        p.ButtonGet = Child("ButtonGet", obj);
        Host::GameObject& popupObj = Ui("PopupFree");
        auto& popup = popupObj.AddComponent<V_PopupFree>();
        popup.FreeitemList.emplace_back(&p);
        free = &popup;
        return p;
    }
    // `seconds` of clock and one second of game time.
    void Pass(int seconds) {
        // The clock moves before the frames run, so the refresh sees the new time. Game time does
        // not advance this clock, hence Pass(1) takes exactly one second off the countdown. The
        // run is slightly longer than a second so that a refresh due every second falls within it.
        now = now.AddSeconds(seconds);
        scene.RunFor(1.05f);
    }
    V_PopupFree* free = nullptr;
};

TEST_F(Timed, AFreePanelOfAnHourIsClaimableAnHourAfterTheFirstMapStartAndAfterEachClaim) {
    V_FreeItemHour& p = Panel(0);
    Step(); // the map starts: the timer starts
    free->Show();
    EXPECT_EQ(p.TxtTime->text, "--:--");
    EXPECT_FALSE(p.ButtonGet->ActiveSelf());
    Pass(1);
    EXPECT_EQ(p.TxtTime->text, "00:59:59");
    p.OnClickGet();
    EXPECT_EQ(Lives(), 5) << "not before the hour";
    // With the second already passed this makes 3599 of 3600, so one second is left and the button
    // must still be hidden. The next Pass(1) reaches the hour exactly.
    Pass(3598);
    EXPECT_EQ(p.TxtTime->text, "00:00:01");
    EXPECT_FALSE(p.ButtonGet->ActiveSelf());
    Pass(1);
    EXPECT_EQ(p.TxtTime->text, "+2 Life");
    EXPECT_TRUE(p.ButtonGet->ActiveSelf());
    p.OnClickGet();
    EXPECT_EQ(Lives(), 7);
    EXPECT_EQ(labels.message->text, "You Get 2 Life");
    EXPECT_EQ(labels.infoLife->text, "x7");
    EXPECT_FALSE(p.ButtonGet->ActiveSelf());
    EXPECT_EQ(p.TxtTime->text, "--:--");
    // The wait is counted from the claim: one second later the display is back at 59:59.
    Pass(1);
    EXPECT_EQ(p.TxtTime->text, "00:59:59") << "the next grant comes an hour after the claim";
}

TEST_F(Timed, AVideoPanelGrantsOnlyOnARewardWithItsOwnId) {
    V_FreeItemHour& p = Panel(1, 7);
    Step();
    // One second past the hour, so the panel is due and the ids alone decide what follows.
    now = now.AddSeconds(3601);
    free->Show();
    EXPECT_TRUE(p.ButtonGet->ActiveSelf());
    auto* ads = VelmoGame::DaxAdsManager::Instance();
    ads->RewardCallback.Raise(8);
    // 1 is the panel's type, not its id of 7, so a mix-up of the two would grant lives here.
    ads->RewardCallback.Raise(1);
    Step(2);
    EXPECT_EQ(Lives(), 5);
    ads->RewardCallback.Raise(7);
    Step(2);
    EXPECT_EQ(Lives(), 7);
    // The id is right this time, but the hour began again with the grant just made, so lives stay
    // at 7.
    ads->RewardCallback.Raise(7);
    Step(2);
    EXPECT_EQ(Lives(), 7) << "the timer started again with the grant";
}

TEST_F(Timed, OtherTypesGrantNothing) {
    V_FreeItemHour& p = Panel(2);
    Step();
    // Two hours is well past the wait, so the type is the one thing left to stop the grant.
    now = now.AddSeconds(7200);
    free->Show();
    p.OnClickGet();
    Step(2);
    EXPECT_EQ(Lives(), 5);
}

// ------------------------------------------------------------------ daily panels

struct TopCase {
    const char* name;
    // When false, the test sets no top player at all, which is not the same as one with an empty
    // id or country.
    bool topKnown;
    const char* topId;
    const char* topCountry;
    const char* playerId; // "" : not signed in
    const char* playerCountry;
    bool playerOffered, countryOffered;
};
void PrintTo(const TopCase& c, std::ostream* os) { *os << c.name; }

class TopPanels : public Gifts, public testing::WithParamInterface<TopCase> {
protected:
    // Builds either panel with the same three parts, so one State function can describe both.
    template <class Panel> Panel& Make() {
        Host::GameObject& obj = Ui("Panel");
        Panel& p = obj.template AddComponent<Panel>();
        p.ButtonGet = Child("ButtonGet", obj);
        p.PanelWarning = Child("PanelWarning", obj);
        p.PanelNextDay = Child("PanelNextDay", obj);
        p.Life = 1;
        return p;
    }
    template <class Panel> static std::string State(const Panel& p) {
        // The names of the visible parts are joined, so a plain "button" also proves that the
        // other two are hidden; two at once would read "buttonwarning".
        return std::string(p.ButtonGet->ActiveSelf() ? "button" : "") + (p.PanelWarning->ActiveSelf() ? "warning" : "") +
               (p.PanelNextDay->ActiveSelf() ? "nextday" : "");
    }
};

TEST_P(TopPanels, OfferTheirLifeOnlyToEligiblePlayersAtTheFirstShowingOfTheDay) {
    const TopCase& c = GetParam();
    if (c.topKnown) V_MapTopPlayerManager::Top1Player = LeaderConfig{c.topId, "Top", 20, 1, c.topCountry, 900};
    if (*c.playerId) SignedUp(c.playerId);
    // Written straight to the store, so codes such as "vn" or an empty one reach the comparison
    // unchanged.
    Store().SetString(CacheUtils::kCountryCode, c.playerCountry);
    auto& player = Make<V_FreeTopPlayer>();
    auto& country = Make<V_FreeTopCountry>();
    const auto expected = [](bool offered) { return offered ? "button" : "warning"; };
    player.Show();
    country.Show();
    EXPECT_EQ(State(player), expected(c.playerOffered));
    EXPECT_EQ(State(country), expected(c.countryOffered));
    // The player panel is claimed and the country panel is left unclaimed, so the second showing
    // covers both ways of reaching the next-day panel.
    if (c.playerOffered) {
        player.OnClickGet();
        EXPECT_EQ(State(player), "nextday");
        EXPECT_EQ(labels.message->text, "You Get 1 Life");
    }
    // A later showing the same day keeps the next-day panel, claimed or not.
    player.Show();
    country.Show();
    EXPECT_EQ(State(player), c.playerOffered ? "nextday" : "warning");
    EXPECT_EQ(State(country), c.countryOffered ? "nextday" : "warning");
    // A new day brings back the first state for eligible players, while the others see the warning
    // again.
    NextDay();
    player.Show();
    country.Show();
    EXPECT_EQ(State(player), expected(c.playerOffered));
    EXPECT_EQ(State(country), expected(c.countryOffered));
}

// The player panel compares ids without their surrounding blanks, and the country panel compares
// codes exactly. NotSignedIn has equal countries and is still refused both, so the country alone
// is not enough. Two empty codes match when a top player is known, but not in the last row, where
// there is none.
INSTANTIATE_TEST_SUITE_P(
    Table, TopPanels,
    testing::Values(TopCase{"ThePlayerIsFirst", true, kPlayerId, "VN", kPlayerId, "VN", true, true},
                    TopCase{"IdsCompareTrimmed", true, " 1234567890 ", "FR", "1234567890", "VN", true, false},
                    TopCase{"SameCountryOnly", true, "555", "VN", kPlayerId, "VN", false, true},
                    TopCase{"CountryCaseMatters", true, "555", "VN", kPlayerId, "vn", false, false},
                    TopCase{"TwoEmptyCodesAreEqual", true, "555", "", kPlayerId, "", false, true},
                    TopCase{"NotSignedIn", true, kPlayerId, "VN", "", "VN", false, false},
                    TopCase{"NoTopPlayerKnown", false, "", "", kPlayerId, "", false, false}));

} // namespace
