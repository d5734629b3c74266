// The enemy's own rays: standing, snapping and slopes under its feet, push-back and turning at
// walls, and which foot parents it to a platform.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>

#include "support/enemy_fixture.hpp"

namespace {

using namespace TestSupport;
using Kinetra::EnemyState;

// A feet-ray enemy at `position` with its feet at its origin, half a unit apart.
template <class Extra>
Kinetra::Enemy& Walker(Host::Engine& engine, Host::Vector2 position, Extra&& extra) {
    return MakeEnemy(engine, position, [&](Host::GameObject& o, Kinetra::Enemy& e) {
        e.characterCanFall = true;
        e.feetWidth = 0.5f;
        e.feetHeight = 0;
        e.groundedLookAhead = 0.2f;
        o.AddComponent<ProbeDeath>();
        extra(o, e);
    });
}

Kinetra::Enemy& Walker(Host::Engine& engine, Host::Vector2 position) {
    return Walker(engine, position, [](Host::GameObject&, Kinetra::Enemy&) {});
}

// ---- Standing and snapping

TEST(EnemyFeet, OnFlatGroundNothingMovesTheSlopeIsZeroAndTheFallStops) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    AddBox(engine, {0, -0.5f}, {10, 1}); // top at y 0
    auto& enemy = Walker(engine, {0, 0});
    engine.Step(kEnemyFrame);
    enemy.SetVelocityY(-3);
    enemy.SlopeTargetRotation(12);
    engine.Step(kEnemyFrame);
    EXPECT_NEAR(enemy.Transform().Position().y, 0, 1e-5);
    EXPECT_TRUE(enemy.Grounded());
    EXPECT_EQ(enemy.Velocity().y, 0);
    EXPECT_NEAR(enemy.SlopeTargetRotation(), 0, 1e-4);
    EXPECT_EQ(enemy.GroundLayer(), 0);
}

struct SnapCase {
    const char* name;
    bool damaged;
    float expectedY;
};

void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }

class LookAheadSnap : public ::testing::TestWithParam<SnapCase> {};

TEST_P(LookAheadSnap, GroundInTheLookAheadZonePullsTheEnemyDownUnlessDamaged) {
    const SnapCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    AddBox(engine, {0, -0.5f}, {10, 1});
    auto& enemy = Walker(engine, {0, 0}, [&](Host::GameObject&, Kinetra::Enemy& e) {
        e.health = 3;
        e.invulnerableTime = 10;
    });
    engine.Step(kEnemyFrame);
    if (c.damaged) enemy.Damage(Hit());
    enemy.Transform().Position({0, 0.1f, 0}); // 0.1 above the ground, inside the 0.2 look-ahead
    engine.Step(kEnemyFrame);
    EXPECT_TRUE(enemy.Grounded());
    EXPECT_NEAR(enemy.Transform().Position().y, c.expectedY, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Table, LookAheadSnap,
                         ::testing::Values(SnapCase{"Snaps", false, 0}, SnapCase{"NotWhileDamaged", true, 0.1f}));

// ---- Slopes

struct SlopeCase {
    const char* name;
    std::optional<float> left, right; // the ground's turn in degrees under each foot; none: a gap
    float expected;                   // SlopeTargetRotation
};

void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.name; }

class GroundSlope : public ::testing::TestWithParam<SlopeCase> {};

// A small box under the foot at `x`, turned by `degrees`, the middle of its top face at (x, 0).
void GroundUnder(Host::Engine& engine, float x, float degrees) {
    const float r = degrees * Host::Mathf::Deg2Rad;
    AddBox(engine, {x + 0.5f * std::sin(r), -0.5f * std::cos(r)}, {0.6f, 1}, degrees);
}

TEST_P(GroundSlope, AveragesTheGroundedFeetCountingSteepGroundAsFlat) {
    const SlopeCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    if (c.left) GroundUnder(engine, -0.5f, *c.left);
    if (c.right) GroundUnder(engine, 0.5f, *c.right);
    auto& enemy = Walker(engine, {0, 0.05f});
    engine.Step(kEnemyFrame);
    EXPECT_TRUE(enemy.Grounded());
    EXPECT_NEAR(enemy.SlopeTargetRotation(), c.expected, 0.05f);
}

// A box turned by -a degrees has the normal (sin a, cos a), a ground angle of a.
INSTANTIATE_TEST_SUITE_P(
    Table, GroundSlope,
    ::testing::Values(SlopeCase{"BothOnTwentyDegrees", -20.0f, -20.0f, 20},
                      SlopeCase{"SeventyDegreesCountsAsFlat", -70.0f, -70.0f, 0},
                      SlopeCase{"SeventyAndTwentyAverageToTen", -70.0f, -20.0f, 10},
                      SlopeCase{"OneFootOverAGapTheOtherOnTwenty", -20.0f, std::nullopt, 20},
                      SlopeCase{"TheOtherWayRound", std::nullopt, 20.0f, -20}));

// ---- Walls

struct WallCase {
    const char* name;
    float vx;         // horizontal speed going into the frame
    float expectedVx; // after it
};

void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

class WallPushBack : public ::testing::TestWithParam<WallCase> {};

TEST_P(WallPushBack, PushesTheEnemyOutAndTurnsItZeroingOnlyASpeedIntoTheWall) {
    const WallCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    AddBox(engine, {1.4f, 0.5f}, {2, 4}); // its face at x 0.4, inside the side ray's reach of 0.5
    auto& enemy = MakeEnemy(engine, {0, 0}, [](Host::GameObject& o, Kinetra::Enemy& e) {
        e.detectSideCollisions = true; // no feet: it never falls, but it still turns
        e.sideWidth = 0.5f;
        e.sideHeight = 0.5f;
        o.AddComponent<ProbeDeath>();
    });
    engine.Step(kEnemyFrame); // starts facing right, the wall ahead: pushed and turned
    ASSERT_EQ(enemy.LastFacedDirection(), -1);
    enemy.Transform().Position({0, 0, 0});
    enemy.SwitchDirection(); // facing the wall again
    enemy.Velocity({c.vx, 0});
    engine.Step(kEnemyFrame);
    EXPECT_NEAR(enemy.Transform().Position().x, -0.1f, 1e-4) << "the side's edge back on the wall face";
    EXPECT_EQ(enemy.LastFacedDirection(), -1) << "turned away";
    EXPECT_EQ(enemy.Velocity().x, c.expectedVx);
    EXPECT_EQ(enemy.State(), EnemyState::DEFAULT);
}

INSTANTIATE_TEST_SUITE_P(Table, WallPushBack,
                         ::testing::Values(WallCase{"MovingIntoTheWall", 2, 0}, WallCase{"MovingAway", -2, -2},
                                           WallCase{"Standing", 0, 0}));

// ---- Platforms

// A platform that takes every foot and counts parenting.
struct CountingPlatform : Kinetra::Platform {
    int parents = 0, unparents = 0;
    bool Collide(Kinetra::PlatformCollisionArgs&) override { return true; }
    void Parent(Kinetra::IMob*) override { ++parents; }
    void UnParent(Kinetra::IMob*) override { ++unparents; }
};

struct ParentCase {
    const char* name;
    float platformX; // under the left foot (-0.5) or the right one (0.5)
    int parents, unparents;
};

void PrintTo(const ParentCase& c, std::ostream* os) { *os << c.name; }

class FootOnPlatform : public ::testing::TestWithParam<ParentCase> {};

TEST_P(FootOnPlatform, TheLeftFootReParentsEveryFrameTheRightOneOnce) {
    const ParentCase& c = GetParam();
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    auto& box = AddBox(engine, {c.platformX, -0.5f}, {0.6f, 1});
    auto& platform = box.GameObject().AddComponent<CountingPlatform>();
    auto& enemy = Walker(engine, {0, 0}, [](Host::GameObject&, Kinetra::Enemy& e) { e.enemyInteractsWithPlatforms = true; });
    for (int i = 0; i < 3; ++i) engine.Step(kEnemyFrame);
    EXPECT_EQ(platform.parents, c.parents);
    EXPECT_EQ(platform.unparents, c.unparents);
    EXPECT_EQ(enemy.Transform().Parent(), &platform.Transform());
    EXPECT_EQ(enemy.ParentPlatform(), &platform);

    enemy.Transform().Position({10, 0, 0}); // nothing under its feet
    engine.Step(kEnemyFrame);
    EXPECT_EQ(enemy.Transform().Parent(), nullptr);
    EXPECT_EQ(enemy.ParentPlatform(), nullptr);
    EXPECT_EQ(platform.unparents, c.unparents + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, FootOnPlatform,
                         ::testing::Values(ParentCase{"LeftFoot", -0.5f, 3, 2}, ParentCase{"RightFoot", 0.5f, 1, 0}));

} // namespace
