/*
 * Checks how the frame clock caps the engine's delta, pauses, and handles being created, doubled
 * or destroyed. Each test drives a fresh scene and reaches the clock through static calls; reading
 * the frame time is enough to bring a clock object into being. Since pausing is also read
 * statically, the fixture lifts a pause left by a test before the scene goes away.
 */
#include "framework/core/time_manager.hpp"

#include <gtest/gtest.h>

#include "host/core/log.hpp"
#include "host/core/test_scene.hpp"

namespace {

using Kinetra::TimeManager;

struct FakePauseMenu : Host::Component, Kinetra::IPauseMenu {
    bool subMenuOpen = false;
    int shown = 0;
    void Pause() override { ++shown; }
    // False is a veto: the clock stays paused while the menu reports an open sub menu.
    bool UnPause() override { return !subMenuOpen; }
};

class Clock : public ::testing::Test {
protected:
    Host::TestScene scene;
    void TearDown() override {
        // Paused() is asked first, because Instance() creates a clock where there is none.
        if (TimeManager::Paused()) TimeManager::Instance()->UnPause(false);
    }
};

TEST_F(Clock, FirstReadCreatesAClockObjectWithTheDefaultCap) {
    EXPECT_EQ(scene.GetEngine().Find("TimeManager"), nullptr);
    scene.Step();
    TimeManager::FrameTime();
    auto* obj = scene.GetEngine().Find("TimeManager");
    ASSERT_NE(obj, nullptr);
    ASSERT_NE(obj->GetComponent<TimeManager>(), nullptr);
    EXPECT_FLOAT_EQ(obj->GetComponent<TimeManager>()->maximumFrameTime, 0.033f);
    EXPECT_EQ(TimeManager::SafeInstance(), obj->GetComponent<TimeManager>());
}

TEST_F(Clock, FrameTimeIsTheEngineDeltaCappedAndZeroWhilePaused) {
    scene.GetEngine().Step(0.1f);
    // The step of 0.1 exceeds the 0.033 cap and is cut to it, while the later step of 0.01 passes
    // unchanged.
    EXPECT_FLOAT_EQ(TimeManager::FrameTime(), 0.033f);
    scene.GetEngine().Step(0.01f);
    EXPECT_FLOAT_EQ(TimeManager::FrameTime(), 0.01f);
    TimeManager::Instance()->Pause(false);
    // Pausing with false leaves the engine's time scale at 1, so this pause shows only in the
    // clock's own frame time of zero.
    EXPECT_FLOAT_EQ(scene.GetEngine().TimeScale(), 1.0f);
    EXPECT_EQ(TimeManager::FrameTime(), 0.0f);
}

TEST_F(Clock, TogglePauseTwiceRaisesBothEventsAndKeepsTheTimeScale) {
    auto* clock = TimeManager::Instance();
    std::vector<std::string> events;
    auto a = clock->GamePaused.Subscribe([&](Host::Object* s, const Kinetra::EventArgs&) {
        EXPECT_EQ(s, clock);
        events.push_back("paused");
    });
    auto b = clock->GameUnPaused.Subscribe([&](Host::Object*, const Kinetra::EventArgs&) { events.push_back("unpaused"); });
    clock->TogglePause(false);
    EXPECT_TRUE(TimeManager::Paused());
    clock->TogglePause(false);
    EXPECT_FALSE(TimeManager::Paused());
    EXPECT_EQ(events, (std::vector<std::string>{"paused", "unpaused"}));
    EXPECT_FLOAT_EQ(scene.GetEngine().TimeScale(), 1.0f);
}

TEST_F(Clock, UnPauseIsRefusedWhileThePauseMenuShowsASubMenu) {
    auto& menu = scene.Create("PauseMenu").AddComponent<FakePauseMenu>();
    auto* clock = TimeManager::Instance();
    scene.Step(); // the clock finds the menu on start
    int unpaused = 0;
    auto c = clock->GameUnPaused.Subscribe([&](Host::Object*, const Kinetra::EventArgs&) { ++unpaused; });
    clock->Pause(true);
    EXPECT_EQ(menu.shown, 1);
    EXPECT_FLOAT_EQ(scene.GetEngine().TimeScale(), 0.0f);
    menu.subMenuOpen = true;
    clock->UnPause(true);
    // A refused call changes nothing: the pause holds and no event is raised.
    EXPECT_TRUE(TimeManager::Paused());
    EXPECT_EQ(unpaused, 0);
    menu.subMenuOpen = false;
    clock->UnPause(0.5); // a double literal reads as the time scale, not as a flag
    EXPECT_FALSE(TimeManager::Paused());
    EXPECT_FLOAT_EQ(scene.GetEngine().TimeScale(), 0.5f);
    EXPECT_EQ(unpaused, 1);
}

TEST_F(Clock, ASecondClockIsReportedAndTakesOverAndClearsThePause) {
    auto* first = TimeManager::Instance();
    first->Pause(false);
    // The capture must exist before the second clock is added, since the error is checked with no
    // frame in between.
    Host::LogCapture log;
    auto& second = scene.Create("Clock2").AddComponent<TimeManager>();
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "More than one TimeManager found in the scene."));
    EXPECT_EQ(TimeManager::SafeInstance(), &second);
    EXPECT_FALSE(TimeManager::Paused());
}

TEST_F(Clock, ADestroyedClockReadsAsNone) {
    auto* clock = TimeManager::Instance();
    scene.GetEngine().Destroy(clock->GameObject());
    scene.Step();
    EXPECT_EQ(TimeManager::SafeInstance(), nullptr);
    // The cap can still be read after the clock has gone, and gives the default.
    EXPECT_FLOAT_EQ(TimeManager::MaxFrameTime(), 0.033f);
}

} // namespace
