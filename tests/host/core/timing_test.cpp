// Timed steps, delayed calls and time keeping.
#include <gtest/gtest.h>

#include "host/core/test_scene.hpp"
#include "host/core/time.hpp"

namespace {

struct Waiter : Host::Component {
    // -1 means the wait has not ended; afterwards this holds the number of the frame in which the
    // routine went on.
    int resumedAtFrame = -1;
    int ticks = 0;
    Host::Routine WaitHalfSecond() {
        co_await Host::Seconds(0.5f);
        resumedAtFrame = static_cast<int>(Host::Time::FrameCount());
    }
    Host::Routine TickForever() {
        for (;;) {
            // Counts before it waits, so the start itself makes one tick and each later resume
            // adds one.
            ++ticks;
            co_await Host::NextFrame();
        }
    }
};

TEST(TimedSteps, ResumeAfterTheRightFrame) {
    Host::TestScene scene;
    auto& w = scene.Create("W").AddComponent<Waiter>();
    scene.Step();
    int start = static_cast<int>(Host::Time::FrameCount());
    w.StartRoutine(w.WaitHalfSecond());
    // Half a second is 30 frames: after 29 the wait must still hold, and the next step must end
    // it, so a resume one frame early or late is caught.
    scene.Step(29);
    EXPECT_EQ(w.resumedAtFrame, -1);
    scene.Step();
    EXPECT_EQ(w.resumedAtFrame, start + 30); // 30 frames of 1/60 s
}

TEST(TimedSteps, NeverResumeAtTimeScaleZero) {
    Host::TestScene scene;
    auto& w = scene.Create("W").AddComponent<Waiter>();
    scene.Step();
    w.StartRoutine(w.WaitHalfSecond());
    Host::Time::TimeScale(0);
    // At normal speed 600 frames are ten seconds, twenty times the wait, so the wait has to count
    // scaled time.
    scene.Step(600);
    EXPECT_EQ(w.resumedAtFrame, -1);
    // The suspended routine was kept, not dropped: once time runs again it ends within its 30
    // frames.
    Host::Time::TimeScale(1);
    scene.Step(30);
    EXPECT_NE(w.resumedAtFrame, -1);
}

TEST(TimedSteps, RunSynchronouslyToTheFirstWaitAndSurviveDisabling) {
    Host::TestScene scene;
    auto& w = scene.Create("W").AddComponent<Waiter>();
    scene.Step();
    w.StartRoutine(w.TickForever());
    EXPECT_EQ(w.ticks, 1);
    w.Enabled(false);
    scene.Step(3);
    EXPECT_EQ(w.ticks, 4);
}

TEST(TimedSteps, EndWhenTheObjectIsDeactivatedOrTheyAreStopped) {
    Host::TestScene scene;
    auto& w = scene.Create("W").AddComponent<Waiter>();
    scene.Step();
    w.StartRoutine(w.TickForever());
    w.GameObject().SetActive(false);
    scene.Step(3);
    EXPECT_EQ(w.ticks, 1);
    w.GameObject().SetActive(true);
    scene.Step(3);
    EXPECT_EQ(w.ticks, 1); // not restarted by activation

    auto h = w.StartRoutine(w.TickForever());
    scene.Step(2);
    // The first routine left 1; the new one adds a tick at once and one in each of two frames: 1 +
    // 1 + 2 = 4.
    EXPECT_EQ(w.ticks, 4);
    w.StopRoutine(h);
    scene.Step(2);
    EXPECT_EQ(w.ticks, 4);
}

TEST(TimedSteps, CanStopThemselves) {
    struct SelfStopper : Host::Component {
        int runs = 0;
        Host::Routine Run() {
            for (;;) {
                // Called from inside the routine being stopped: the body still runs on to the
                // co_await and is then not resumed. Runs go 1 at the start, then 2 and 3 in the
                // next two frames; the other eight frames add none.
                if (++runs == 3) StopAllRoutines();
                co_await Host::NextFrame();
            }
        }
    };
    Host::TestScene scene;
    auto& s = scene.Create("S").AddComponent<SelfStopper>();
    scene.Step();
    s.StartRoutine(s.Run());
    scene.Step(10);
    EXPECT_EQ(s.runs, 3);
}

TEST(DelayedCalls, RunWhenDueAndAreDroppedWithTheirOwner) {
    Host::TestScene scene;
    auto& keeper = scene.Create("Keeper").AddComponent<Waiter>();
    auto& doomed = scene.Create("Doomed").AddComponent<Waiter>();
    int kept = 0, dropped = 0, soon = 0;
    keeper.Invoke(0.25f, [&] { ++kept; });
    keeper.Invoke(0, [&] { ++soon; });
    doomed.Invoke(0.25f, [&] { ++dropped; });
    EXPECT_EQ(soon, 0); // never in the same frame
    scene.Step();
    EXPECT_EQ(soon, 1);
    // After one frame the 0.25 s call is still pending, so destroying its owner is what removes
    // it.
    scene.GetEngine().Destroy(doomed.GameObject());
    scene.RunFor(0.5f);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);
}

TEST(Time, FrameDeltaIsCappedAndScaled) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    e.Step(2.0f);
    EXPECT_FLOAT_EQ(e.UnscaledDeltaTime(), 1.0f / 3.0f);
    e.TimeScale(0.5f);
    e.Step(0.1f);
    EXPECT_FLOAT_EQ(e.DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(e.UnscaledDeltaTime(), 0.1f);
    e.TimeScale(-1); // refused
    EXPECT_FLOAT_EQ(e.TimeScale(), 0.5f);
}

TEST(Time, FixedStepsRunAtMostFivePerFrame) {
    struct Counter : Host::Component {
        int fixed = 0;
        void OnFixedUpdate() override { ++fixed; }
    };
    Host::TestScene scene;
    auto& c = scene.Create("C").AddComponent<Counter>();
    scene.Step(); // start
    int before = c.fixed;
    scene.GetEngine().Step(0.2f); // ten steps of 0.02 s are due
    EXPECT_EQ(c.fixed - before, 5);
    before = c.fixed;
    scene.Step(6); // 0.1 s
    // Six frames give 0.1 s, which is five steps of their own; a larger count would mean that the
    // steps cut off above had been carried over.
    EXPECT_EQ(c.fixed - before, 5);
}

} // namespace
