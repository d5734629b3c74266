// The map's social popup: the once-a-day share and invite rewards on a faked clock, the share
// from a logged-out player through login, share and upload, and what a cancelled or failed
// share or request gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/social/social_popups.hpp"
#include "host/core/log.hpp"
#include "social_fixture.hpp"

namespace {

using Outcome = Host::SocialNetwork::Outcome;
using SocialTest::kPlayerId;

// Starts each test with the lives labels, the message popup and the social popup in place, so a
// grant of lives can be followed from the click to the text on screen.
class Social : public SocialTest::Fixture {
protected:
    Social() {
        labels = MapScreen();
        // The base for the checks on lives: one completed reward of 2 makes 7, and 5 means that
        // nothing was given.
        Store().SetInt(GameSharedPref::kLife, 5);
        Host::GameObject& obj = Ui("PopupFacebook");
        popup = &obj.AddComponent<PopupFacebook>();
        popup->TxtWarning = Child("TxtWarning", obj);
        // Gives the new components a frame before a test opens the popup.
        Step();
    }
    int Active(const char* key) { return Store().GetInt(key); }
    bool Warning() { return popup->TxtWarning->ActiveSelf(); }
    // Frames until the social stand-in's answers (and the upload) are in.
    void Answer() { Step(5); }

    MapLabels labels;
    PopupFacebook* popup = nullptr;
};

// One row of the day-by-day table. In share and invite, 1 means the reward can still be earned and
// 0 that it is spent.
struct GateStep {
    int day;              // days after the first opening
    const char* action;   // "open", "share", "invite"
    int share, invite;    // the stored rewards after the step
    bool warning;         // after an "open"
};

// Opening again on the same day must not arm a spent reward, and the second share on day 0 finds
// nothing to earn. The jump from day 1 to day 3 shows that a skipped day arms both rewards just as
// the next day does.
TEST_F(Social, EachRewardIsOnceACalendarDayAndTheWarningShowsWhenBothAreSpent) {
    SignedUp();
    const std::vector<GateStep> steps = {
        {0, "open", 1, 1, false},  {0, "share", 0, 1, false}, {0, "open", 0, 1, false},
        {0, "invite", 0, 0, false}, {0, "open", 0, 0, true},  {0, "share", 0, 0, true},
        {1, "open", 1, 1, false},  {1, "invite", 1, 0, false}, {3, "open", 1, 1, false},
    };
    const Host::LocalDateTime first = now;
    for (size_t i = 0; i < steps.size(); ++i) {
        const GateStep& s = steps[i];
        // Each step is also an hour later than the one before, so reopening happens at a new time
        // on the same date: step 2 is at 12:00 and step 4 at 14:00 on day 0.
        now = first.AddSeconds(s.day * 24 * 3600 + 3600 * static_cast<int>(i));
        // As a std::string, so the comparisons below are of the text and not of two pointers.
        const std::string action = s.action;
        if (action == "open") popup->Show();
        if (action == "share") popup->OnClickShare();
        if (action == "invite") popup->OnClickInvite();
        Answer();
        EXPECT_EQ(Active(PopupFacebook::kShareActive), s.share) << "step " << i;
        EXPECT_EQ(Active(PopupFacebook::kRequestActive), s.invite) << "step " << i;
        if (action == "open") {
            EXPECT_EQ(Warning(), s.warning) << "step " << i;
        }
    }
    // Step 1 is the one share; the click in step 5 comes after the reward is spent and must not
    // reach the network. The invites are steps 3 and 7.
    EXPECT_EQ(social().Shares().size(), 1u);
    EXPECT_EQ(social().Requests().size(), 2u);
    EXPECT_EQ(Lives(), 5 + 3 * 2); // a share and two invites completed
}

TEST_F(Social, ALoggedOutShareLogsInSharesUploadsAndGivesTwoLives) {
    popup->Show();
    popup->OnClickShare();
    // Waits for both results, since the lives and the upload need not arrive in the same frame. No
    // row was put in beforehand, so finding one proves that the PUT passed the server's token
    // check.
    ASSERT_TRUE(Run([&] { return Lives() == 7 && server.Row(kPlayerId).has_value(); }));
    EXPECT_EQ(CacheUtils::GetFbId(), kPlayerId);
    EXPECT_EQ(CacheUtils::GetUserName(), "Lan Anh");
    ASSERT_EQ(social().Shares().size(), 1u);
    EXPECT_EQ(social().Shares()[0].title, "Tambo Quest : The First Edition");
    EXPECT_EQ(social().Shares()[0].description, "Brings your back to the childhood memories with Tambo quest");
    EXPECT_EQ(social().Shares()[0].url, "https://store.example.com/app/torvik");
    // The share spends its own reward and leaves the invite's armed.
    EXPECT_EQ(Active(PopupFacebook::kShareActive), 0);
    EXPECT_EQ(Active(PopupFacebook::kRequestActive), 1);
    EXPECT_EQ(labels.mapLife->text, "Life 7");
    EXPECT_EQ(labels.infoLife->text, "x7");
    EXPECT_EQ(labels.title->text, "Congratulation");
    EXPECT_EQ(labels.message->text, "You Get 2 Life");
}

TEST_F(Social, AnInviteSendsTheAppRequestMessage) {
    SignedUp();
    popup->Show();
    popup->OnClickInvite();
    Answer();
    ASSERT_EQ(social().Requests().size(), 1u);
    EXPECT_EQ(social().Requests()[0], "Tambo Quest : The First Edition. Come play this great game!");
    EXPECT_EQ(Lives(), 7);
}

// One way for a share or an invite to stop early. The outcomes that are not under test are
// Complete, so a reward given by mistake has nothing else to hold it back.
struct NothingCase {
    const char* name;
    bool signedUp;
    Outcome login, share, request;
    bool invite;
};
// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of its
// raw bytes.
void PrintTo(const NothingCase& c, std::ostream* os) { *os << c.name; }

class NoReward : public Social, public testing::WithParamInterface<NothingCase> {};

TEST_P(NoReward, LeavesTheLivesAndTheRewardAsTheyWere) {
    const NothingCase& c = GetParam();
    if (c.signedUp) SignedUp();
    social().loginOutcome = c.login;
    social().shareOutcome = c.share;
    social().requestOutcome = c.request;
    popup->Show();
    // Both actions share one body, so the same checks hold for a share and for an invite.
    c.invite ? popup->OnClickInvite() : popup->OnClickShare();
    // No server request is required here; the extra frames give a wrongly granted reward time to
    // appear before the checks.
    Settle(0);
    EXPECT_EQ(Lives(), 5);
    // Still 1, so a player who cancels or meets an error can try again on the same day.
    EXPECT_EQ(Active(PopupFacebook::kShareActive), 1);
    EXPECT_EQ(Active(PopupFacebook::kRequestActive), 1);
    EXPECT_EQ(labels.message->text, "");
}

// The first four rows start signed up, so the share or request itself is what stops them. The last
// starts logged out and ends at the login, although its share outcome is Complete.
INSTANTIATE_TEST_SUITE_P(
    Table, NoReward,
    testing::Values(NothingCase{"CancelledShare", true, Outcome::Complete, Outcome::Cancelled, Outcome::Complete, false},
                    NothingCase{"FailedShare", true, Outcome::Complete, Outcome::Error, Outcome::Complete, false},
                    NothingCase{"CancelledRequest", true, Outcome::Complete, Outcome::Complete, Outcome::Cancelled, true},
                    NothingCase{"FailedRequest", true, Outcome::Complete, Outcome::Complete, Outcome::Error, true},
                    NothingCase{"CancelledLogin", false, Outcome::Cancelled, Outcome::Complete, Outcome::Complete, false}));

TEST_F(Social, AnUnreadableStoredDayCountsAsNoDayAndArmsBothRewards) {
    SignedUp();
    Store().SetString(PopupFacebook::kNextDay, "31/12/2025");
    // Both are set to spent, so the 1s checked below must come from opening the popup and not from
    // a default.
    Store().SetInt(PopupFacebook::kShareActive, 0);
    Store().SetInt(PopupFacebook::kRequestActive, 0);
    popup->Show();
    EXPECT_EQ(Active(PopupFacebook::kShareActive), 1);
    EXPECT_EQ(Active(PopupFacebook::kRequestActive), 1);
    // Opening also replaces the unreadable text with the faked clock's date, written year first,
    // so the next opening has a day it can compare with.
    EXPECT_EQ(Store().GetString(PopupFacebook::kNextDay), "2026-03-02");
}

} // namespace
