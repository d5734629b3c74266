// Position, mob, rotation and colour tweeners.
#include <gtest/gtest.h>

#include "framework/combat/enemy.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/world/tween/color_tweener.hpp"
#include "framework/world/tween/imob_position_tweener.hpp"
#include "framework/world/tween/position_tweener.hpp"
#include "framework/world/tween/rotation_by_speed_tweener.hpp"
#include "host/core/log.hpp"
#include "host/core/test_scene.hpp"
#include "host/render/sprite_renderer.hpp"

namespace {

using Kinetra::Tween::TweenMode;

// One step of the test scene in seconds, used to express tolerances in frames.
constexpr float kFrame = 1.0f / 60;

// 4 units at 2 per second take 2 s, or 120 frames. The checks stand at 60 frames for the halfway
// point, at 118 just before arrival and at 121 just after it.
TEST(PositionTweener, FourUnitsAtRateTwoArriveAtTwoSecondsWithOneCallBack) {
    Host::TestScene scene;
    auto& o = scene.Create("Door");
    auto& tween = o.AddComponent<Kinetra::Tween::PositionTweener>();
    scene.Step();
    int calls = 0;
    Host::Vector3 reported;
    tween.TweenWithRate(TweenMode::LINEAR, &o.Transform(), {4, 0, 0}, 2,
                        [&](Host::Transform* t, Host::Vector3 v) {
                            EXPECT_EQ(t, &o.Transform());
                            reported = v;
                            ++calls;
                        });
    EXPECT_TRUE(tween.Active());
    scene.Step(60);
    // The tolerance is two frames of movement, 2 * 2 / 60 or about 0.067, so an offset of a frame
    // at the start does not matter.
    EXPECT_NEAR(o.Transform().Position().x, 2, 2 * 2 * kFrame);
    scene.Step(58);
    EXPECT_EQ(calls, 0);
    EXPECT_LT(o.Transform().Position().x, 4);
    scene.Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(o.Transform().Position().x, 4);
    EXPECT_FLOAT_EQ(reported.x, 4);
    EXPECT_FALSE(tween.Active());
    // A finished tween must stay finished, so more frames bring no second call-back.
    scene.Step(30);
    EXPECT_EQ(calls, 1);
}

TEST(PositionTweener, EaseInOutIsHalfwayAtHalfTimeAndSlowestAtItsEnds) {
    Host::TestScene scene;
    auto& o = scene.Create("Lift");
    auto& tween = o.AddComponent<Kinetra::Tween::PositionTweener>();
    scene.Step();
    tween.TweenWithTime(TweenMode::EASE_IN_OUT, &o.Transform(), {0, 6, 0}, 2, nullptr);
    scene.Step(1);
    const float first = o.Transform().Position().y;
    scene.Step(58);
    const float beforeHalf = o.Transform().Position().y;
    scene.Step(1);
    EXPECT_NEAR(o.Transform().Position().y, 3, 0.01f);
    // The movement of frame 60 alone, at the middle of the curve where it is fastest. The first
    // frame must cover less than a tenth of that, which a linear tween would fail because its
    // frames are all equal.
    const float middleStep = o.Transform().Position().y - beforeHalf;
    EXPECT_LT(first, middleStep / 10);
}

TEST(PositionTweener, AGameTimeTweenStopsWhileThePauseHolds) {
    Host::TestScene scene;
    auto& o = scene.Create("Platform");
    auto& tween = o.AddComponent<Kinetra::Tween::PositionTweener>();
    tween.UseGameTime(true);
    auto* clock = Kinetra::TimeManager::Instance();
    scene.Step();
    tween.TweenWithTime(TweenMode::LINEAR, &o.Transform(), {10, 0, 0}, 1, nullptr);
    scene.Step(30);
    const float atPause = o.Transform().Position().x;
    clock->Pause(false);
    // The pause lasts as long as the whole tween, so a tween that ignored it would arrive at 10.
    // One frame is 10 / 60, about 0.17, and the tolerance of 0.2 allows one frame of slack around
    // the pause.
    scene.Step(60);
    EXPECT_NEAR(o.Transform().Position().x, atPause, 0.2f);
    EXPECT_TRUE(tween.Active());
    clock->UnPause(false);
    // With the 30 frames before the pause this makes 70, more than the 60 needed. The time spent
    // paused must not count.
    scene.Step(40);
    EXPECT_FLOAT_EQ(o.Transform().Position().x, 10);
}

// A rate of zero never arrives: the tweener says so and puts the target on the point.
TEST(PositionTweener, ZeroSpeedLogsAndSnapsWithItsCallBack) {
    Host::TestScene scene;
    auto& o = scene.Create("Door");
    auto& tween = o.AddComponent<Kinetra::Tween::PositionTweener>();
    scene.Step();
    Host::LogCapture log;
    int calls = 0;
    tween.TweenWithRate(TweenMode::LINEAR, &o.Transform(), {3, 1, 0}, 0,
                        [&](Host::Transform*, Host::Vector3) { ++calls; });
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "Can't tween with speed of zero"));
    // No step has run since the call, so the call-back and the snap both happen inside
    // TweenWithRate.
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(o.Transform().Position().x, 3);
    EXPECT_FALSE(tween.Active());
}

TEST(PositionTweener, AnUnknownModeLogsAndRunsLinear) {
    Host::TestScene scene;
    auto& o = scene.Create("Door");
    auto& tween = o.AddComponent<Kinetra::Tween::PositionTweener>();
    scene.Step();
    Host::LogCapture log;
    // 7 is not one of the modes, and the cast passes it through unchanged. The tweener is expected
    // to log the number and still finish the tween.
    tween.TweenWithTime(static_cast<TweenMode>(7), &o.Transform(), {6, 0, 0}, 1, nullptr);
    EXPECT_TRUE(log.Contains("No tween function available for mode: 7"));
    scene.Step(31);
    // Linear motion covers 0.1 per frame, so 31 frames give about 3.1, and the tolerance of 0.11
    // leaves room for that extra frame.
    EXPECT_NEAR(o.Transform().Position().x, 3, 0.11f);
    scene.Step(31);
    EXPECT_FLOAT_EQ(o.Transform().Position().x, 6);
}

TEST(IMobPositionTweener, MovesTheMobByItsOwnVelocityAndStartedAtTheGoalEndsAtOnce) {
    Host::TestScene scene;
    auto& o = scene.Create("Enemy");
    auto& enemy = o.AddComponent<Kinetra::Enemy>();
    auto& tween = o.AddComponent<Kinetra::Tween::IMobPositionTweener>();
    scene.Step();
    int calls = 0;
    // The goal is where the enemy already stands, so the tween completes and calls back inside
    // this call, without a step.
    tween.TweenWithRate(TweenMode::LINEAR, &enemy, {0, 0, 0}, 3,
                        [&](Kinetra::IMob*, Host::Vector3) { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(tween.Active());

    tween.TweenWithTime(TweenMode::LINEAR, &enemy, {2, 0, 0}, 1,
                        [&](Kinetra::IMob*, Host::Vector3) { ++calls; });
    scene.Step(2);
    // 2 units in 1 s need a speed of 2. The tweener sets it as the enemy's velocity instead of
    // writing the position directly.
    EXPECT_FLOAT_EQ(enemy.Velocity().x, 2);
    EXPECT_TRUE(tween.Active());
    scene.Step(60);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(o.Transform().Position().x, 2);
}

// Unlike the position tweener, a zero rate here gives a warning but no snap. The tween stays
// active without moving or calling back until Stop ends it. A time of zero or below does snap at
// once.
TEST(IMobPositionTweener, ZeroSpeedRunsWithoutMovingAndNoTimeSnaps) {
    Host::TestScene scene;
    auto& o = scene.Create("Enemy");
    auto& enemy = o.AddComponent<Kinetra::Enemy>();
    auto& tween = o.AddComponent<Kinetra::Tween::IMobPositionTweener>();
    scene.Step();
    Host::LogCapture log;
    int calls = 0;
    tween.TweenWithRate(TweenMode::LINEAR, &enemy, {5, 0, 0}, 0,
                        [&](Kinetra::IMob*, Host::Vector3) { ++calls; });
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "Can't tween with speed of zero"));
    scene.Step(30);
    EXPECT_TRUE(tween.Active());
    EXPECT_FLOAT_EQ(o.Transform().Position().x, 0);
    EXPECT_EQ(calls, 0);
    tween.Stop();
    EXPECT_FALSE(tween.Active());

    for (float time : {0.0f, -1.0f}) {
        // Using the time as the goal's y gives each pass its own target, 0 and then -1, so the
        // second snap can be told from the first.
        tween.TweenWithTime(TweenMode::LINEAR, &enemy, {5, time, 0}, time,
                            [&](Kinetra::IMob*, Host::Vector3) { ++calls; });
        EXPECT_FLOAT_EQ(o.Transform().Position().y, time);
    }
    // One call-back for each snap. The stopped tween added none.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(tween.Active());
}

TEST(RotationBySpeedTweener, SpinsAtItsRatesAndASecondTweenReplacesTheFirstWithAWarning) {
    Host::TestScene scene;
    auto& o = scene.Create("Wheel");
    auto& tween = o.AddComponent<Kinetra::Tween::RotationBySpeedTweener>();
    scene.Step();
    int calls = 0;
    // The vector is a rate in degrees per second, not a target angle, and the time says how long
    // the spin lasts. After 61 frames at 90 per second the wheel is near 91.5, within the
    // tolerance of 1.6.
    tween.TweenWithTime(TweenMode::LINEAR, &o.Transform(), {0, 0, 90}, 10,
                        [&](Host::Transform*, Host::Vector3) { ++calls; });
    scene.Step(61);
    EXPECT_NEAR(o.Transform().Rotation(), 90, 1.6f);
    Host::LogCapture log;
    // Turns back at 90 per second for half a second, so about 45 degrees come off again. The first
    // tween still had almost nine seconds left and must neither go on turning nor call back.
    tween.TweenWithTime(TweenMode::LINEAR, &o.Transform(), {0, 0, -90}, 0.5f,
                        [&](Host::Transform*, Host::Vector3) { ++calls; });
    EXPECT_TRUE(
        log.Contains(Host::LogLevel::Warning, "You should stop the active tween before starting a new one"));
    scene.Step(40);
    EXPECT_EQ(calls, 1); // only the second one called back
    EXPECT_NEAR(o.Transform().Rotation(), 45, 3.1f);
    tween.TweenWithTime(TweenMode::SNAP, &o.Transform(), {0, 0, 90}, 1, nullptr);
    EXPECT_TRUE(
        log.Contains(Host::LogLevel::Warning, "RotationBySpeedTweener doesn't support TweenMode.SNAP"));
    // An unsupported mode is refused with a warning, so no tween is left running.
    EXPECT_FALSE(tween.Active());
}

TEST(ColorTweener, FadesEachChannelAndSetsTheTargetExactly) {
    Host::TestScene scene;
    auto& o = scene.Create("Sign");
    auto& sprite = o.AddComponent<Host::SpriteRenderer>();
    sprite.color = {1, 1, 1, 1};
    auto& tween = o.AddComponent<Kinetra::Tween::ColorTweener>();
    scene.Step();
    int calls = 0;
    tween.TweenWithTime(TweenMode::LINEAR, &sprite, {0, 0.5f, 1, 0}, 1,
                        [&](Host::Component*, Host::Color) { ++calls; });
    // Slightly over half of the 60 frames. Red and alpha go from 1 to 0 and stand near 0.48, while
    // green only goes down to 0.5 and stands near 0.74.
    scene.Step(31);
    EXPECT_NEAR(sprite.color.r, 0.5f, 0.02f);
    EXPECT_NEAR(sprite.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(sprite.color.g, 0.75f, 0.01f);
    scene.Step(31);
    // Compared without a tolerance, because the last frame has to set the target colour itself and
    // not a sum of small steps.
    EXPECT_EQ(sprite.color, (Host::Color{0, 0.5f, 1, 0}));
    EXPECT_EQ(calls, 1);
    Host::LogCapture log;
    tween.TweenWithRate(TweenMode::LINEAR, &sprite, {1, 1, 1, 1}, 1, nullptr);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "ColorTweener does not support tween by rate"));
}

} // namespace
