// The energy bar and the level counters on a headless scene.
#include <gtest/gtest.h>

#include "game/play/progress/game_shared_pref.hpp"
#include "game/play/progress/life_and_score.hpp"
#include "game/play/hero/life_bars.hpp"
#include "game/play/hero/torvik.hpp"
#include "host/core/log.hpp"
#include "host/render/text_mesh.hpp"
#include "host/storage/player_settings.hpp"
#include "host/core/test_scene.hpp"

namespace {

// Checks the draining energy bar and the score, life, time and level counters by advancing a test
// scene's clock and reading back fields, labels and stored values. The Bar fixture builds a
// LifeBars with ten child objects as segments, so tests can compare the number held with the
// number shown. The Counters fixture wires a LifeAndScore to four labels; stored values must be
// set before Make, whose step brings them onto the labels. Deaths are observed through the log
// line of the popup call.
class Bar : public ::testing::Test {
protected:
    void SetUp() override {
        LifeBars& bar = scene.Create("LifeBars").AddComponent<LifeBars>();
        // The segments are separate child objects, and their count is the cap that refills are
        // tested against.
        for (int i = 0; i < 10; ++i) bar.barList.emplace_back(&scene.Create("Bar", &bar.Transform()));
        bars = &bar;
        bars->SetBars(10);
    }
    int Shown() const {
        int n = 0;
        // Counts active segments, so a test can tell a wrong display from a wrong bars value.
        for (auto& b : bars->barList) n += b->ActiveSelf() ? 1 : 0;
        return n;
    }
    // Declared before the scene, so it is constructed first and destroyed last and spans the
    // scene's whole life.
    Host::LogCapture log;
    Host::TestScene scene;
    LifeBars* bars = nullptr;
};

// With the 4 s interval the bar holds 10 at 3.9 s, 9 at 4.1 s and 8 at 8.1 s; 32 s more takes the
// last eight segments, and the empty bar causes the death.
TEST_F(Bar, DrainsOneSegmentPerIntervalAndKillsTheHeroWhenEmpty) {
    bars->RunBarsTimer();
    scene.RunFor(3.9f);
    EXPECT_EQ(bars->bars, 10);
    scene.RunFor(0.2f);
    EXPECT_EQ(bars->bars, 9);
    EXPECT_EQ(Shown(), 9);
    scene.RunFor(4);
    EXPECT_EQ(bars->bars, 8);
    EXPECT_EQ(Shown(), 8);
    scene.RunFor(8 * 4);
    EXPECT_EQ(bars->bars, 0);
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(Torvik::Instance()->IsDeath());
    EXPECT_EQ(log.Count("ShellCalls: ShowSaveLifePopup"), 1);
    EXPECT_EQ(GameSharedPref::GetTotalDeath(), 1);
    scene.RunFor(10); // the drain ended with the bar
    EXPECT_EQ(log.Count("ShellCalls: ShowSaveLifePopup"), 1);
    EXPECT_EQ(bars->bars, 0);
}

// SetTimer at 1 s makes the next segments due at 3 s and 5 s. Setting 4 at 5.1 s moves the next
// one to 9.1 s, so 8 remain at 9.0 s and 7 at 9.2 s.
TEST_F(Bar, EggplantIntervalDrainsEveryTwoSecondsThenBackToFour) {
    bars->RunBarsTimer();
    scene.RunFor(1);
    bars->SetTimer(2); // restarts: the next segment goes 2 s from now
    scene.RunFor(1.9f);
    EXPECT_EQ(bars->bars, 10);
    scene.RunFor(0.2f);
    EXPECT_EQ(bars->bars, 9);
    scene.RunFor(2);
    EXPECT_EQ(bars->bars, 8);
    bars->SetTimer(4);
    scene.RunFor(3.9f);
    EXPECT_EQ(bars->bars, 8);
    scene.RunFor(0.2f);
    EXPECT_EQ(bars->bars, 7);
}

TEST_F(Bar, RefillsAreCappedAtTheSegmentCount) {
    bars->UpdateBars(-6);
    EXPECT_EQ(bars->bars, 4);
    bars->UpdateBars(3); // a fruit
    EXPECT_EQ(bars->bars, 7);
    EXPECT_EQ(Shown(), 7);
    // 7 + 99999 is clamped to 10, so an item can ask for a full bar without knowing its size.
    bars->UpdateBars(99999); // milk
    EXPECT_EQ(bars->bars, 10);
    EXPECT_EQ(Shown(), 10);
    bars->UpdateBars(99999);
    EXPECT_EQ(bars->bars, 10);
}

// 1 - 2 would be -1, but the bar stops at 0. The second hurt finds the bar empty and must not open
// another popup.
TEST_F(Bar, HurtWithOneSegmentLeftEmptiesTheBarAndKillsOnce) {
    bars->SetBars(1);
    bars->UpdateBars(-2);
    EXPECT_EQ(bars->bars, 0);
    EXPECT_TRUE(Torvik::Instance()->IsDeath());
    bars->UpdateBars(-2);
    EXPECT_EQ(log.Count("ShellCalls: ShowSaveLifePopup"), 1);
}

TEST_F(Bar, StoppedDrainTakesNothingButHurtsStillDo) {
    bars->RunBarsTimer();
    bars->_isStop = true;
    // Long enough for three 4 s intervals, so a drain that ignored the flag would show 7.
    scene.RunFor(12.1f);
    EXPECT_EQ(bars->bars, 10);
    bars->UpdateBars(-2);
    EXPECT_EQ(bars->bars, 8);
}

TEST_F(Bar, PausedTimeHoldsTheDrain) {
    bars->RunBarsTimer();
    scene.GetEngine().TimeScale(0);
    scene.RunFor(10);
    EXPECT_EQ(bars->bars, 10);
    scene.GetEngine().TimeScale(1);
    // Only time after the pause counts: 4.1 s takes one segment, and the 10 s run at scale 0 adds
    // nothing.
    scene.RunFor(4.1f);
    EXPECT_EQ(bars->bars, 9);
}

class Counters : public ::testing::Test {
protected:
    Host::UILabel& Label(const char* name) { return scene.Create(name).AddComponent<Host::UILabel>(); }
    LifeAndScore& Make() {
        auto& counters = scene.Create("LifeAndScore").AddComponent<LifeAndScore>();
        counters.TxtScore = &Label("TxtScore");
        counters.TxtLife = &Label("TxtLife");
        counters.TxtTime = &Label("TxtTime");
        counters.TxtLevel = &Label("TxtLevel");
        // The labels must be assigned before this step, because the tests read the stored values
        // from them right after Make.
        scene.Step();
        return counters;
    }
    Host::PlayerSettings& Prefs() { return scene.GetEngine().Service<Host::PlayerSettings>(); }
    Host::TestScene scene;
};

TEST_F(Counters, StartShowsStoredProgressAndCountsPlayTime) {
    Prefs().SetInt(GameSharedPref::kLife, 3);
    Prefs().SetInt(GameSharedPref::kScore, 1200);
    Prefs().SetInt(GameSharedPref::kMaxLevel, 7);
    LifeAndScore& c = Make();
    EXPECT_EQ(c.TxtLife->text, "x3");
    EXPECT_EQ(c.TxtScore->text, "1200");
    EXPECT_EQ(c.TxtLevel->text, "Level 7");
    // The extra 0.05 s carries the clock past the second whole second without nearing the third.
    scene.RunFor(2.05f);
    EXPECT_EQ(c.totalTime(), 2);
    EXPECT_EQ(c.TxtTime->text, "2");
}

// 4900 + 50 = 4950 gives nothing; 200 more makes 5150, which passes 4999, gives a life and resets
// the gathered points to 0. The surplus is dropped: had 150 been carried over, the following 4999
// would already give a life, whereas it takes one point more.
TEST_F(Counters, EveryFiveThousandPointsGiveALife) {
    Prefs().SetInt(GameSharedPref::kLife, 10);
    Prefs().SetInt(GameSharedPref::kScoreLife, 4900);
    LifeAndScore& c = Make();
    Host::GameObject& at = scene.Create("Enemy");
    c.UpdateScore(50, &at.Transform());
    EXPECT_EQ(c.totalLife(), 10);
    c.UpdateScore(200, &at.Transform()); // 5150 gathered: past 4999
    EXPECT_EQ(c.totalLife(), 11);
    EXPECT_EQ(c.TxtLife->text, "x11");
    EXPECT_EQ(GameSharedPref::GetLife(), 11);
    EXPECT_EQ(Prefs().GetInt(GameSharedPref::kScoreLife), 0);
    EXPECT_EQ(c.totalScore(), 250);
    EXPECT_EQ(GameSharedPref::GetScore(), 250);
    c.UpdateScore(4999, &at.Transform()); // exactly 4999 is not past it
    EXPECT_EQ(c.totalLife(), 11);
    c.UpdateScore(1, &at.Transform());
    EXPECT_EQ(c.totalLife(), 12);
}

TEST_F(Counters, PointsFloatUpAboveWhatScoredThemAndAreGivenBack) {
    LifeAndScore& c = Make();
    Host::GameObject& at = scene.Create("Egg");
    at.Transform().Position({4, 2, 0});
    // Started after Make, so it captures messages from the scoring and the popup's flight, not
    // from setup.
    Host::LogCapture log;
    c.UpdateScore(300, &at.Transform());
    Host::GameObject* hud = scene.GetEngine().Find("HudText");
    ASSERT_NE(hud, nullptr) << "no HudText template";
    EXPECT_EQ(hud->GetComponent<Host::TextMesh>()->text, "300");
    scene.RunFor(0.5f);
    EXPECT_GT(hud->Transform().Position().y, 2.3f);
    scene.RunFor(0.5f);
    // The pointer is still used after a second: the popup is switched off for reuse, not
    // destroyed.
    EXPECT_FALSE(hud->ActiveSelf());
    EXPECT_FALSE(log.Contains(Host::LogLevel::Error, "HudText"));
}

TEST_F(Counters, ScoreAndLivesNeverGoBelowZero) {
    LifeAndScore& c = Make();
    // A null source is accepted here, and the total is clamped before it reaches the label.
    c.UpdateScore(-500, nullptr);
    EXPECT_EQ(c.totalScore(), 0);
    EXPECT_EQ(c.TxtScore->text, "0");
    c.UpdateLife(-3);
    EXPECT_EQ(c.totalLife(), 0);
    EXPECT_EQ(c.TxtLife->text, "x0");
    EXPECT_EQ(GameSharedPref::GetLife(), 0);
}

} // namespace
