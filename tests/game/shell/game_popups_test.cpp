// The play scene's popups: the continue offer after a death, pause, the results and the rate-us
// prompt they lead to.
#include "shell_fixture.hpp"
#include "shell_scenes.hpp"

#include "game/play/hero/torvik.hpp"
#include "game/shell/dax_ads_manager.hpp"
#include "game/shell/game_popups.hpp"
#include "game/shell/velmo_execute.hpp"
#include "host/core/ref.hpp"

namespace {

// Waits are written as seconds times this, because Step counts frames: the offer's five second
// countdown is 5 * 60 = 300 steps.
constexpr int kSecond = 60; // frames

// The ways an offer can be answered. The last three raise the ad manager's callbacks directly, so
// no video has to play, and RewardOtherId checks that the popup ignores a reward meant for some
// other request.
enum class Act { Exit, CountdownEnd, NoVideo, FailureOwnId, RewardOwnId, RewardOtherId };

// One row of the table. `lives` is stored before the death and `livesAfter` is what must be stored
// once the offer is decided: 2 lives and Exit leave 1, while 1 life and Exit end the game and the
// reset gives 10.
struct ContinueCase {
    const char* name;
    int lives;
    Act act;
    const char* shown; // "lose", "game over", "reload" or "" (still offering)
    int livesAfter;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case prints its name and not
// the raw bytes of the struct.
void PrintTo(const ContinueCase& c, std::ostream* os) { *os << c.name; }

class ContinuePopup : public ShellTest::ShellScenes, public ::testing::WithParamInterface<ContinueCase> {
protected:
    // The hero of level 1 dies; the continue popup opens.
    PopupSaveLife* Die() {
        // The checks below are EXPECT and not ASSERT because an ASSERT needs a void function;
        // hence the null test before Death, and the caller's own ASSERT on the returned pointer.
        Open("MainGameScene");
        Torvik* hero = Find<Torvik>();
        EXPECT_NE(hero, nullptr);
        if (hero) hero->Death();
        PopupSaveLife* popup = Find<PopupSaveLife>();
        EXPECT_TRUE(popup && popup->PopupBase->IsOpen());
        return popup;
    }
    // A popup that is absent from the scene, or has no PopupBase, counts as closed. The `auto*`
    // parameter makes this a template, so it serves the three popup types the test asks about.
    bool Open_(auto* popup) { return popup && popup->PopupBase && popup->PopupBase->IsOpen(); }
};

TEST_P(ContinuePopup, DecidesOnceWhereTheRunGoes) {
    const ContinueCase& c = GetParam();
    // Highest level 2 is chosen so that both outcomes can be told apart later: a reload must keep
    // the 2, a game over must put it back to 1.
    Player(2, c.lives);
    PopupSaveLife* popup = Die();
    ASSERT_NE(popup, nullptr);
    // The raw pointer dangles once the scene is loaded again; the Ref reads null when its object
    // is gone. That makes it both the proof of a reload and the guard before `popup` is used
    // again.
    Host::Ref<PopupSaveLife> first = popup;
    auto& ads = *VelmoGame::DaxAdsManager::Instance();
    switch (c.act) {
    case Act::Exit: popup->OnClickExit(); break;
    // 302 frames, two more than the countdown's 300, so the end has been passed whatever the
    // rounding of the frame time.
    case Act::CountdownEnd: Step(5 * kSecond + 2); break;
    // No ad component is set up in this test, so asking for a video must end like Exit: the life
    // is lost and the run does not hang on the offer.
    case Act::NoVideo: popup->OnClickWatchAd(); break;
    case Act::FailureOwnId: ads.RewardFailedCallback.Raise(popup->Id); break;
    case Act::RewardOwnId: ads.RewardCallback.Raise(popup->Id); break;
    case Act::RewardOtherId: ads.RewardCallback.Raise(popup->Id + 1); break;
    }
    // A scene load asked for by the act takes effect in a later frame, so the checks have to wait.
    Step(2);
    const std::string shown = c.shown;
    EXPECT_EQ(Stored(GameSharedPref::kLife), c.livesAfter);
    if (shown == "reload") {
        EXPECT_EQ(first.Get(), nullptr); // the play scene was loaded again
        EXPECT_EQ(SceneName(), "MainGameScene");
        EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), 2);
        // Nothing after this may touch `popup`, which went away with the old scene.
        return;
    }
    ASSERT_NE(first.Get(), nullptr);
    // Both popups are checked in each remaining case, so a wrong one opening beside the right one
    // fails, and so does either opening while the offer still stands.
    EXPECT_EQ(Open_(Find<V_PopupLose>()), shown == "lose");
    EXPECT_EQ(Open_(Find<V_PopupGameOver>()), shown == "game over");
    if (shown == "lose") {
        EXPECT_EQ(Find<V_PopupLose>()->TxtLife->text, "x" + std::to_string(c.livesAfter));
    }
    if (shown == "game over") {
        EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), 1); // progress reset, 10 lives
    }
    if (shown.empty()) {
        // Only two frames have passed since the foreign reward, so the offer still shows its full
        // five seconds.
        EXPECT_TRUE(Open_(popup));
        EXPECT_EQ(popup->TxtTime->text, "5");
        return;
    }
    // A second Exit, a late failure and the countdown's end change nothing more.
    const int lives = Stored(GameSharedPref::kLife);
    popup->OnClickExit();
    ads.RewardFailedCallback.Raise(popup->Id);
    // Six seconds outlast the five second countdown, so one left running after the decision would
    // reach its end here and take another life.
    Step(6 * kSecond);
    EXPECT_EQ(Stored(GameSharedPref::kLife), lives);
}

// Each act runs with one life and with two, the border between game over and the lose popup. The
// lambda turns the row names into test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Table, ContinuePopup,
    ::testing::Values(ContinueCase{"Exit1", 1, Act::Exit, "game over", 10},
                      ContinueCase{"Exit2", 2, Act::Exit, "lose", 1},
                      ContinueCase{"Countdown1", 1, Act::CountdownEnd, "game over", 10},
                      ContinueCase{"Countdown2", 2, Act::CountdownEnd, "lose", 1},
                      ContinueCase{"NoVideo1", 1, Act::NoVideo, "game over", 10},
                      ContinueCase{"NoVideo2", 2, Act::NoVideo, "lose", 1},
                      ContinueCase{"Failure1", 1, Act::FailureOwnId, "game over", 10},
                      ContinueCase{"Failure2", 2, Act::FailureOwnId, "lose", 1},
                      ContinueCase{"Reward1", 1, Act::RewardOwnId, "reload", 1},
                      ContinueCase{"Reward2", 2, Act::RewardOwnId, "reload", 2},
                      ContinueCase{"OtherReward1", 1, Act::RewardOtherId, "", 1},
                      ContinueCase{"OtherReward2", 2, Act::RewardOtherId, "", 2}),
    [](const auto& info) { return std::string(info.param.name); });

using PlayPopups = ShellTest::ShellScenes;

// The start-up object's mediation, kept across loads, with `document` published.
VelmoGame::DaxAdsManager& KeptAds(Host::Engine& engine, const std::string& document) {
    Host::GameObject& sdk = engine.CreateObject("VelmoSDK");
    // Open replaces the scene, and without this the component behind the returned reference would
    // be destroyed with it.
    engine.DontDestroyOnLoad(sdk);
    auto& ads = sdk.AddComponent<VelmoGame::DaxAdsManager>();
    std::string why;
    EXPECT_TRUE(VelmoGame::VelmoExecute::PaserData(document, &why)) << why;
    return ads;
}

TEST_F(PlayPopups, PauseStopsTimeEveryButtonStartsItAndMenuRunsTheMenuRuleOnce) {
    auto& ads = KeptAds(Engine(), ShellTest::Document(ShellTest::Switches(false, true, false),
                                                      R"([{"action": "menu", "count": 3}])", "[]"));
    Player(2, 5);
    Open("MainGameScene");
    auto* pause = Find<V_PopupPause>();
    Find<HudManager>()->OnClickPause();
    EXPECT_EQ(Engine().TimeScale(), 0);
    EXPECT_EQ(pause->TxtMusic->text, "Music : Off"); // the player never switched music on
    pause->OnClickResume();
    EXPECT_EQ(Engine().TimeScale(), 1);
    // Half a second, enough for the closing animation to finish; until then the popup still counts
    // as open.
    Step(30);
    EXPECT_FALSE(pause->PopupBase->IsOpen());

    Find<HudManager>()->OnClickPause();
    pause->OnClickReplay();
    EXPECT_EQ(Engine().TimeScale(), 1);
    Step();
    EXPECT_EQ(SceneName(), "MainGameScene");
    EXPECT_EQ(Stored(GameSharedPref::kLife), 5);

    Find<HudManager>()->OnClickPause();
    // Searched for again because the replay loaded a new scene and `pause` belonged to the old
    // one.
    Find<V_PopupPause>()->OnClickMenu();
    EXPECT_EQ(Engine().TimeScale(), 1);
    Step();
    EXPECT_EQ(SceneName(), "InfoGameScene");
    ASSERT_EQ(ads.Inters.size(), 1u);
    // The rule starts at 3 and one press of Menu takes it to 2. Resume and Replay came before it,
    // so a count of 1 would mean that they, too, ran the menu rule.
    EXPECT_EQ(ads.Inters[0].count, 2);
}

TEST_F(PlayPopups, AVideoThatFailsToShowLeavesTheOfferOpenWithItsCountdownStoppedAndExitStillWorks) {
    Host::GameObject& sdk = Engine().CreateObject("VelmoSDK");
    Engine().DontDestroyOnLoad(sdk);
    auto& ads = sdk.AddComponent<VelmoGame::DaxAdsManager>();
    auto& admob = sdk.AddComponent<VelmoGame::AdmobManager>();
    admob.APP_ID = "app";
    admob.REWARD_ID = "reward";
    // The first ad source loads a video that breaks when shown, and the second never has one, so
    // nothing else can step in and earn the reward.
    Engine().Service<Host::Ads>().LocalFirst()->failToShow = true;
    Engine().Service<Host::Ads>().LocalSecond()->fills = false;
    ads.Init();
    std::string why;
    ASSERT_TRUE(VelmoGame::VelmoExecute::PaserData(
        ShellTest::Document(ShellTest::Switches(false, false, true), "[]",
                            R"([{"mediation": "admob", "view": 3, "priority": 1}])"),
        &why))
        << why;
    Player(2, 3);
    Open("MainGameScene");
    Step(3); // the rewarded video loads
    ASSERT_TRUE(ads.IsVideoLoaded());
    Find<Torvik>()->Death();
    auto* popup = Find<PopupSaveLife>();
    popup->OnClickWatchAd();
    // Well past the five seconds: a countdown still running would have closed the offer and taken
    // a life, so the "5" below means it stands still.
    Step(8 * kSecond);
    EXPECT_TRUE(popup->PopupBase->IsOpen());
    EXPECT_EQ(popup->TxtTime->text, "5");
    EXPECT_EQ(Stored(GameSharedPref::kLife), 3);
    popup->OnClickExit();
    Step();
    EXPECT_EQ(Stored(GameSharedPref::kLife), 2);
    EXPECT_TRUE(Find<V_PopupLose>()->PopupBase->IsOpen());
}

TEST_F(PlayPopups, ThePauseButtonIsShutUnderTheContinuePopup) {
    Player(2, 5);
    Open("MainGameScene");
    Find<Torvik>()->Death();
    // The handler is called directly, with no touch that the open popup could cover, so the
    // refusal has to come from the game's rule and not from the layout.
    Find<HudManager>()->OnClickPause();
    EXPECT_FALSE(Find<V_PopupPause>()->PopupBase->IsOpen());
    EXPECT_EQ(Engine().TimeScale(), 1);
}

TEST_F(PlayPopups, WinAndLoseCountTowardTheRatePromptWhichComesOnceAndNeverAfterRating) {
    KeptAds(Engine(), R"({"Inters": [], "Videos": [], "GameData": {"Version": 1, "Rate": 3, "GameServer": ""}})");
    Player(2, 5);
    Open("MainGameScene");
    // The published rate threshold is 3. Two losses make 2, so the map opens without the prompt;
    // the win further down makes 3 and brings it up.
    V_PopupLose::Instance()->Show();
    V_PopupLose::Instance()->Show();
    V_PopupGameOver::Instance()->Show(); // not counted
    EXPECT_EQ(RatePanelUI::Rate, 2);
    Open("InfoGameScene");
    EXPECT_FALSE(Find<PopupRate>()->PopupBase->IsOpen());

    Player(2, 5);
    Open("MainGameScene");
    V_PopupWin::Instance()->Show();
    EXPECT_EQ(RatePanelUI::Rate, 3);
    Open("InfoGameScene");
    EXPECT_TRUE(Find<PopupRate>()->PopupBase->IsOpen());
    Find<PopupRate>()->Hide();
    Open("InfoGameScene");
    EXPECT_FALSE(Find<PopupRate>()->PopupBase->IsOpen()); // once per process

    RatePanelUI::IsShow = false; // a later process
    Open("InfoGameScene");
    ASSERT_TRUE(Find<PopupRate>()->PopupBase->IsOpen());
    Find<PopupRate>()->OnClickRate();
    EXPECT_EQ(Stored(PopupRate::kRate), 1);
    // With the once-per-process flag cleared again, only the stored rating is left to hold the
    // prompt back.
    RatePanelUI::IsShow = false;
    Open("InfoGameScene");
    EXPECT_FALSE(Find<PopupRate>()->PopupBase->IsOpen());
}

} // namespace
