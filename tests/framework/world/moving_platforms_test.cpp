// Shuttles, waypoint movers, conveyors, damage-after-time and falling platforms.
#include <gtest/gtest.h>

#include <set>

#include "framework/combat/character_health.hpp"
#include "framework/combat/enemy.hpp"
#include "framework/world/damage_after_time_platform.hpp"
#include "framework/world/rotating_platform.hpp"
#include "framework/world/shuttle_platforms.hpp"
#include "framework/world/waypoint_mover_platform.hpp"
#include "host/physics/rigidbody2d.hpp"
#include "support/world_fixture.hpp"

namespace {

using namespace TestSupport;
using Act = Kinetra::PlatformActivationType;
using Deact = Kinetra::PlatformDeactivationType;
using Move = Kinetra::WaypointMoveType;

// A top offset of 0 makes the start height the upper limit. The first active frame is spent on
// turning the speed from 2 to -2, and the descent begins on the second, so the lift doesn't
// overshoot the limit it starts on.
TEST(Shuttle, StartedAtItsTopExtentReversesOnItsFirstActiveFrameWithoutMoving) {
    Host::TestScene scene;
    auto& p = scene.Create("Lift").AddComponent<Kinetra::UpAndDownPlatform>();
    p.Transform().Position({0, 3, 0});
    p.topOffset = 0;
    p.bottomOffset = 2;
    p.speed = 2;
    p.automaticActivation = Act::ACTIVATE_ON_START;
    scene.Step();
    EXPECT_FLOAT_EQ(p.Transform().Position().y, 3);
    EXPECT_FLOAT_EQ(p.speed, -2);
    scene.Step();
    EXPECT_LT(p.Transform().Position().y, 3);
}

// On stand, off at the extent: each landing makes one trip and the lift waits at the far end.
TEST(Shuttle, MakesOneTripPerLanding) {
    Host::TestScene scene;
    auto hero = MakeCharacter(scene.GetEngine(), {20, 50});
    auto& p = scene.Create("Lift").AddComponent<Kinetra::BackAndForthPlatform>();
    // The trip is 3 units at 3 units per second, so it takes about one second, and a run of two
    // leaves ample time to arrive and stop. The left offset isn't set, and the return trip ends
    // near x 0.
    p.rightOffset = 3;
    p.speed = 3;
    p.automaticActivation = Act::ACTIVATE_ON_STAND;
    p.automaticDeactivation = Deact::DEACTIVATE_ON_EXTENT;
    scene.Step();
    int stops = 0;
    auto d = p.PlatformDeactivated.Subscribe([&](Host::Object*, const Kinetra::CharacterEventArgs& e) {
        // Stopping at the extent isn't caused by a rider, so the event carries no character.
        EXPECT_EQ(e.Character, nullptr);
        ++stops;
    });
    p.Parent(hero.character);
    scene.RunFor(2);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(p.Activated());
    const float far = p.Transform().Position().x;
    // One frame at 60 per second covers 3 / 60 = 0.05 units, so the lift can stop up to that far
    // short of 3; 0.06 allows for it.
    EXPECT_NEAR(far, 3, 0.06f); // back at its height before the step that passed the end
    scene.RunFor(1);
    EXPECT_FLOAT_EQ(p.Transform().Position().x, far);
    p.Parent(hero.character); // the next landing takes it back
    scene.RunFor(2);
    EXPECT_EQ(stops, 2);
    EXPECT_NEAR(p.Transform().Position().x, 0, 0.06f);
}

Kinetra::WaypointMoverPlatform& MakeMover(Host::TestScene& scene, Move type,
                                          std::vector<Host::Vector2> points) {
    auto& p = scene.Create("Mover").AddComponent<Kinetra::WaypointMoverPlatform>();
    // The mover starts on its first waypoint, so it arrives there on the first frame and heads for
    // waypoint 1. With an empty list the guard avoids reading points[0]. The read also has to come
    // before the list is moved from.
    if (!points.empty()) p.Transform().Position({points[0].x, points[0].y, 0});
    p.waypoints = std::move(points);
    p.moveSpeed = 10;
    p.moveType = type;
    p.automaticActivation = Act::ACTIVATE_ON_START;
    return p;
}

// The waypoints a mover heads for, in order, over `seconds`.
std::vector<int> Visits(Host::TestScene& scene, Kinetra::WaypointMoverPlatform& p, float seconds) {
    // The list opens with the target from before the first step, and an entry is added when the
    // target differs after a frame. At 60 frames per second, 1.5 seconds gives 90 samples.
    std::vector<int> seen{p.currentWaypoint};
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        scene.Step();
        if (p.currentWaypoint != seen.back()) seen.push_back(p.currentWaypoint);
    }
    return seen;
}

TEST(WaypointMover, PingPongVisitsOutAndBack) {
    Host::TestScene scene;
    auto& p = MakeMover(scene, Move::PING_PONG, {{0, 0}, {2, 0}, {4, 0}});
    const auto seen = Visits(scene, p, 1.5f);
    // Six entries need 8 units of travel, about 0.8 of the 1.5 seconds at speed 10. The size check
    // must abort the test, because the iterator range below would run past the end of a shorter
    // list.
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 6), (std::vector<int>{0, 1, 2, 1, 0, 1}));
}

TEST(WaypointMover, LoopGoesBackToTheFirstAndOneOffEndsInactiveForGood) {
    Host::TestScene scene;
    auto& loop = MakeMover(scene, Move::LOOP, {{0, 0}, {2, 0}, {4, 0}});
    auto& once = MakeMover(scene, Move::ONE_OFF, {{0, 10}, {2, 10}, {4, 10}});
    // Visits steps the whole scene, so the one-off mover runs too and finishes its 4 units well
    // within the 1.5 seconds.
    const auto seen = Visits(scene, loop, 1.5f);
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 5), (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_FALSE(once.Activated());
    EXPECT_FLOAT_EQ(once.Transform().Position().x, 4);
    once.Activate(nullptr);
    scene.RunFor(0.5f);
    EXPECT_FLOAT_EQ(once.Transform().Position().x, 4); // its index stays past the end
}

TEST(WaypointMover, RandomNeverPicksTheWaypointItJustReached) {
    Host::TestScene scene;
    auto& p = MakeMover(scene, Move::RANDOM, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    scene.Step();
    std::set<int> picked;
    // NextWaypoint is called directly, without travel, so 200 draws cost no frames and give each
    // of the four indices ample chance to appear.
    for (int i = 0; i < 200; ++i) {
        const int before = p.currentWaypoint;
        p.NextWaypoint();
        ASSERT_NE(p.currentWaypoint, before);
        ASSERT_GE(p.currentWaypoint, 0);
        ASSERT_LT(p.currentWaypoint, 4);
        picked.insert(p.currentWaypoint);
    }
    EXPECT_EQ(picked.size(), 4u);
}

TEST(WaypointMover, RestsItsPauseTimeAtEachWaypoint) {
    Host::TestScene scene;
    auto& p = MakeMover(scene, Move::PING_PONG, {{0, 0}, {1, 0}});
    p.pauseTime = 2;
    scene.Step(); // reaches waypoint 0 at once: rests
    // One frame has passed already, so this run ends just short of the 2 second pause; the next
    // one, at about 2.1 seconds in all, ends after it.
    scene.RunFor(1.9f);
    EXPECT_FLOAT_EQ(p.Transform().Position().x, 0);
    scene.RunFor(0.2f);
    EXPECT_GT(p.Transform().Position().x, 0);
}

// With one waypoint a mover stays on it, with none it rests; none of them reads past the list.
TEST(WaypointMover, OneWaypointStaysAndNoneRests) {
    for (Move type : {Move::ONE_OFF, Move::PING_PONG, Move::LOOP, Move::RANDOM}) {
        Host::TestScene scene;
        auto& one = MakeMover(scene, type, {{2, 3}});
        auto& none = MakeMover(scene, type, {});
        none.Transform().Position({5, 5, 0});
        scene.RunFor(1);
        EXPECT_FLOAT_EQ(one.Transform().Position().x, 2) << static_cast<int>(type);
        EXPECT_FLOAT_EQ(one.Transform().Position().y, 3) << static_cast<int>(type);
        // A one-off mover counts on past its only waypoint to index 1, which equals the list size,
        // while the other types stay at 0. Code that reads waypoints[currentWaypoint] has to check
        // the range first.
        EXPECT_EQ(one.currentWaypoint, type == Move::ONE_OFF ? 1 : 0);
        EXPECT_FLOAT_EQ(none.Transform().Position().x, 5);
    }
}

TEST(Conveyor, EachModeMovesTheMobOnItsOwnWay) {
    Host::TestScene scene;
    auto hero = MakeCharacter(scene.GetEngine(), {0, 50});
    auto& enemy = scene.Create("Enemy").AddComponent<Kinetra::Enemy>();
    auto& belt = scene.Create("Belt").AddComponent<Kinetra::ConveyerPlatform>();
    belt.speed = 3;
    scene.Step();
    const float dt = Kinetra::TimeManager::FrameTime();
    Kinetra::BasicRaycast feet, side;
    side.raycastType = Kinetra::RaycastType::SIDE_LEFT;
    Kinetra::PlatformCollisionArgs args;
    args.RaycastCollider(&feet);

    belt.mode = Kinetra::ConveyorType::SET_SPEED;
    // The casts give both mobs the one pointer type that the braced list needs. Starting each at
    // -1 tells replacing from adding: a sum would give 2, not 3.
    for (Kinetra::IMob* mob :
         {static_cast<Kinetra::IMob*>(hero.character), static_cast<Kinetra::IMob*>(&enemy)}) {
        mob->SetVelocityX(-1);
        args.Character(mob);
        EXPECT_TRUE(belt.Collide(args)); // carries
        EXPECT_FLOAT_EQ(mob->Velocity().x, 3);
    }

    belt.mode = Kinetra::ConveyorType::ADD_SPEED_AS_FORCE;
    // Here the speed acts as an acceleration for one frame, 1 + 3 * dt, so the mob's own velocity
    // is kept.
    enemy.SetVelocityX(1);
    args.Character(&enemy);
    belt.Collide(args);
    EXPECT_FLOAT_EQ(enemy.Velocity().x, 1 + 3 * dt);

    belt.mode = Kinetra::ConveyorType::DIRECT_TRANSLATE;
    const float heroX = hero.object->Transform().Position().x;
    args.Character(hero.character);
    belt.Collide(args);
    EXPECT_NEAR(hero.object->Transform().Position().x, heroX + 3 * dt, 1e-5f);
    const float enemyX = enemy.Transform().Position().x;
    args.Character(&enemy);
    belt.Collide(args);
    EXPECT_FLOAT_EQ(enemy.Transform().Position().x, enemyX); // an enemy is not moved
    // In this mode the belt holds back the walk movement but leaves the jump free, so a rider can
    // still jump off.
    EXPECT_TRUE(belt.SkipMovement(hero.character, hero.walk));
    EXPECT_FALSE(belt.SkipMovement(hero.character, hero.jump));

    // The same mob is refused once the ray comes from its side: touching the belt isn't standing
    // on it.
    args.RaycastCollider(&side);
    EXPECT_FALSE(belt.Collide(args));
}

// A character with a health of 10; `hits` counts what its health took, `last` the latest.
struct Rider {
    TestCharacter hero;
    Kinetra::CharacterHealth* health = nullptr;
    // These are shared pointers because the subscription outlives MakeRider and the Rider is
    // returned by value. The lambda holds its own copies of the pointers, so the counters stay
    // valid wherever the Rider ends up.
    std::shared_ptr<int> hits = std::make_shared<int>(0);
    std::shared_ptr<Kinetra::DamageInfo> last = std::make_shared<Kinetra::DamageInfo>();
    Host::Connection damaged;
};

Rider MakeRider(Host::Engine& e, float x) {
    Rider r;
    r.hero = MakeCharacter(e, {x, 50});
    r.health = &r.hero.object->AddComponent<Kinetra::CharacterHealth>();
    r.health->startingHealth = r.health->maxHealth = 10;
    r.damaged = r.health->Damaged.Subscribe(
        [hits = r.hits, last = r.last](Host::Object*, const Kinetra::DamageInfoEventArgs& args) {
            ++*hits;
            *last = args.DamageInfo;
        });
    return r;
}

TEST(DamageAfterTime, LeavingEarlyTakesNoDamageAndLandingAgainStartsAFreshTimer) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    Rider rider = MakeRider(e, 0);
    auto& p = scene.Create("Hot").AddComponent<Kinetra::DamageAfterTimePlatform>();
    p.damageAmount = 2;
    scene.Step();
    // The test sets neither value; by the first step the platform has chosen them itself.
    EXPECT_EQ(p.automaticActivation, Act::ACTIVATE_ON_STAND);
    EXPECT_EQ(p.automaticDeactivation, Deact::DEACTIVATE_ON_LEAVE);

    p.Parent(rider.hero.character);
    scene.RunFor(0.8f);
    p.UnParent(rider.hero.character);
    scene.RunFor(1);
    EXPECT_EQ(*rider.hits, 0);

    p.Parent(rider.hero.character);
    // The delay is left at its default, which the checks place between 0.8 and 1.1 seconds. Had
    // the first stay's 0.8 seconds counted, the hit would come before the next check.
    scene.RunFor(0.8f);
    EXPECT_EQ(*rider.hits, 0);
    scene.RunFor(0.3f);
    EXPECT_EQ(*rider.hits, 1);
    EXPECT_EQ(rider.last->Amount(), 2);
    EXPECT_FLOAT_EQ(rider.last->Direction().y, -1);
    scene.RunFor(2);
    EXPECT_EQ(*rider.hits, 1); // staying on does not repeat it
}

TEST(DamageAfterTime, OneRiderLeavingStopsTheOthersTimerToo) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    Rider rider = MakeRider(e, 0);
    auto& enemy = scene.Create("Enemy").AddComponent<Kinetra::Enemy>();
    enemy.health = 5;
    auto& p = scene.Create("Hot").AddComponent<Kinetra::DamageAfterTimePlatform>();
    scene.Step();
    p.Parent(rider.hero.character);
    p.Parent(&enemy);
    // Both are on the platform when the enemy leaves at 0.5 seconds, and that cancels the pending
    // damage for both. The character stays for 1.5 seconds in all, longer than the delay, and
    // still takes nothing.
    scene.RunFor(0.5f);
    p.UnParent(&enemy);
    scene.RunFor(1);
    EXPECT_EQ(*rider.hits, 0);
    EXPECT_EQ(enemy.health, 5);

    // an enemy alone takes its hit through its own health
    p.Parent(&enemy);
    scene.RunFor(1.1f);
    EXPECT_EQ(enemy.health, 4);
}

TEST(FallingPlatform, LandedOnTwiceFallsOnceAfterTheFirstLandingsDelay) {
    Host::TestScene scene;
    auto hero = MakeCharacter(scene.GetEngine(), {0, 50});
    auto& o = scene.Create("Crumbly");
    o.AddComponent<Host::BoxCollider2D>();
    auto& body = o.AddComponent<Host::Rigidbody2D>();
    body.BodyType(Host::RigidbodyType2D::Kinematic);
    body.GravityScale(0);
    auto& p = o.AddComponent<Kinetra::FallingPlatform>();
    p.fallDelay = 0.5f;
    p.fallAsRigidbody = true;
    scene.Step();
    int fired = 0;
    auto f = p.Fired.Subscribe([&](Host::Object*, const Kinetra::CharacterEventArgs&) { ++fired; });
    p.Parent(hero.character);
    // Times from the first landing: second landing at 0.3, nothing yet at 0.45, fired by 0.55. Had
    // the second landing restarted the 0.5 delay, the fall would come at 0.8. The last run goes
    // past that point to show that no second fall follows.
    scene.RunFor(0.3f);
    p.Parent(hero.character);
    scene.RunFor(0.15f);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(body.IsKinematic());
    scene.RunFor(0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_FLOAT_EQ(body.GravityScale(), 1);
    scene.RunFor(1);
    EXPECT_EQ(fired, 1);
}

TEST(RotatingPlatform, TurnsWhileActiveAndKeepsWallMovementsOff) {
    Host::TestScene scene;
    auto hero = MakeCharacter(scene.GetEngine(), {0, 50});
    auto& p = scene.Create("Wheel").AddComponent<Kinetra::RotatingPlatform>();
    p.rotationSpeed = 90;
    scene.RunFor(0.5f);
    EXPECT_FLOAT_EQ(p.Transform().Rotation(), 0); // not active
    p.Activate(nullptr);
    scene.RunFor(1);
    // At 60 frames per second one frame turns the wheel 1.5 degrees, so 1.6 tolerates a frame more
    // or less.
    EXPECT_NEAR(p.Transform().Rotation(), 90, 1.6f);
    EXPECT_FALSE(p.SkipMovement(hero.character, hero.walk));
}

} // namespace
