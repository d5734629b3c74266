// The level countdown: limits, added time, expiry and restart.
#include <gtest/gtest.h>

#include "framework/core/character.hpp"
#include "framework/level/level_manager.hpp"
#include "framework/level/respawn_point.hpp"
#include "framework/level/time_manager_with_timer.hpp"
#include "support/level_state_fixture.hpp"

namespace {

// Limits are set inside the batch because the timer corrects them as it comes to life: the first
// test reads the corrected values without a step.
Kinetra::TimeManagerWithTimer& PlaceTimer(Host::Engine& engine, float limit, float max) {
    engine.BeginBatch();
    auto& t = engine.CreateObject("Clock").AddComponent<Kinetra::TimeManagerWithTimer>();
    t.timeLimit = limit;
    t.maxTime = max;
    engine.EndBatch();
    return t;
}

TEST(LevelTimer, LimitsAreRaisedToSaneValues) {
    Host::TestScene scene;
    // The limit of 0.5 is raised to 1, and the clock starts from the raised value.
    auto& a = PlaceTimer(scene.GetEngine(), 0.5f, 0);
    EXPECT_FLOAT_EQ(a.timeLimit, 1);
    EXPECT_FLOAT_EQ(a.CurrentTime(), 1);
    // A maximum below the limit is lifted to it, so 30 becomes 60.
    auto& b = PlaceTimer(scene.GetEngine(), 60, 30);
    EXPECT_FLOAT_EQ(b.maxTime, 60);
}

TEST(LevelTimer, AddedTimeIsHeldBetweenZeroAndMax) {
    Host::TestScene scene;
    auto& t = PlaceTimer(scene.GetEngine(), 60, 60);
    // From 55, adding 10 would give 65 and is held at 60; taking 100 from that would give -40 and
    // is held at 0.
    t.timer = 55;
    EXPECT_FLOAT_EQ(t.AddTime(10), 60);
    EXPECT_FLOAT_EQ(t.AddTime(-100), 0);
}

// Expiry kills once with TIME_EXPIRED and holds at 0; a respawn restarts the countdown.
TEST(LevelTimer, ExpiryKillsOnceUntilRespawn) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    auto hero = TestSupport::MakeLevelHero(engine, 5);
    engine.BeginBatch();
    // Respawn() is called without an identifier below, so it needs a default point to fall back
    // on.
    engine.CreateObject("Start").AddComponent<Kinetra::RespawnPoint>().isDefaultStartingPoint = true;
    engine.EndBatch();
    auto& t = PlaceTimer(engine, 1, 1);
    std::vector<Kinetra::DamageType> kills;
    auto sub = hero.health->Died.Subscribe(
        [&](Host::Object*, const Kinetra::DamageInfoEventArgs& e) { kills.push_back(e.DamageInfo.DamageType()); });
    scene.RunFor(0.9f);
    EXPECT_TRUE(kills.empty());
    // Brings the total to 1.1 s, just past the 1 s limit.
    scene.RunFor(0.2f);
    EXPECT_EQ(kills, std::vector<Kinetra::DamageType>{Kinetra::DamageType::TIME_EXPIRED});
    // Longer than a whole limit, so a countdown that restarted by itself would kill again here.
    scene.RunFor(1.5f);
    EXPECT_EQ(kills.size(), 1u);
    EXPECT_FLOAT_EQ(t.CurrentTime(), 0);

    Kinetra::LevelManager::Instance()->Respawn(hero.body.character);
    EXPECT_FLOAT_EQ(t.CurrentTime(), 1);
    // The respawn clears this flag, so the next expiry can kill again.
    EXPECT_FALSE(t.killSent);
    scene.RunFor(1.1f);
    EXPECT_EQ(kills.size(), 2u);
}

TEST(LevelTimer, NoCountdownWhilePaused) {
    Host::TestScene scene;
    auto& t = PlaceTimer(scene.GetEngine(), 10, 10);
    t.Pause(false);
    // A running clock would be down to about 8 after this.
    scene.RunFor(2);
    EXPECT_FLOAT_EQ(t.CurrentTime(), 10);
    t.UnPause(false);
    scene.Step();
    EXPECT_LT(t.CurrentTime(), 10);
}

} // namespace
