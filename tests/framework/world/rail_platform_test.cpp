// Rail carts: speed, slopes, waypoints, ends, follow-curve steering and locking on.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/movements/special/special_movement_rail.hpp"
#include "framework/world/rail_platform.hpp"
#include "host/core/log.hpp"
#include "support/world_fixture.hpp"

namespace {

using namespace TestSupport;
using Kinetra::RailMoveType;

// Both members point to components that live in the scene, so a Cart must not be used after its
// TestScene is gone.
struct Cart {
    Kinetra::RailPlatform* rail = nullptr;
    TestCharacter driver;
};

// A rail over `points`, active, starting on the first point, driven by a character that is
// taken as locked on (its input drives the cart).
Cart MakeCart(Host::TestScene& scene, std::vector<Host::Vector2> points, RailMoveType type) {
    Cart c;
    // The driver stands far from the rail and never touches the cart. It matters only through its
    // input, once it is assigned as the rail's character.
    c.driver = MakeCharacter(scene.GetEngine(), {500, 500});
    auto& o = scene.Create("Cart");
    o.Transform().Position({points[0].x, points[0].y, 0});
    c.rail = &o.AddComponent<Kinetra::RailPlatform>();
    c.rail->waypoints = std::move(points);
    c.rail->moveType = type;
    c.rail->automaticActivation = Kinetra::PlatformActivationType::ACTIVATE_ON_START;
    // Waypoints, type and activation are all set before this step, because the rail starts up on
    // them here. The driver is assigned afterwards, so the first frame runs without one.
    scene.Step();
    c.rail->character = c.driver.character;
    return c;
}

Host::Vector2 At(const Cart& c) {
    const Host::Vector3 p = c.rail->Transform().Position();
    return {p.x, p.y};
}

// Speed divided by rate gives the times: 4 / 8 is 0.5 s, or 30 frames, to reach the top, and 4 / 4
// is 1 s, or 60 frames, to stop. The checks sit just before and just after those frames. After 29
// frames the speed is about 3.87, and by frame 31 it is exactly 4, held at moveSpeed.
TEST(Rail, ReachesTopSpeedInHalfASecondAndComesToRestWithinASecond) {
    Host::TestScene scene;
    Cart c = MakeCart(scene, {{0, 0}, {100, 0}}, RailMoveType::LEFT_RIGHT);
    c.rail->moveSpeed = 4;
    c.rail->acceleration = 8;
    c.rail->deceleration = 4;
    c.driver.input->horizontal = 1;
    scene.Step(29);
    EXPECT_LT(c.rail->currentSpeed, 4);
    EXPECT_EQ(c.rail->AnimationState(), Kinetra::AnimationState::RAIL_MOVE);
    scene.Step(2);
    EXPECT_FLOAT_EQ(c.rail->currentSpeed, 4);
    EXPECT_EQ(c.rail->hasReachedEnd, 0);
    c.driver.input->horizontal = 0;
    // After 58 of the 60 braking frames about 0.13 of speed is left. The animation is already idle
    // at that point, so it follows the released stick and not the remaining speed.
    scene.Step(58);
    EXPECT_GT(c.rail->currentSpeed, 0);
    EXPECT_EQ(c.rail->AnimationState(), Kinetra::AnimationState::RAIL_IDLE);
    scene.Step(3);
    EXPECT_FLOAT_EQ(c.rail->currentSpeed, 0);
}

TEST(Rail, AStepPastAMiddleWaypointCarriesItsRestOntoTheNextSegment) {
    Host::TestScene scene;
    Cart c = MakeCart(scene, {{0, 0}, {1, 0}, {2, 1}}, RailMoveType::AUTOMATIC);
    c.rail->moveSpeed = 3;
    // Direction, speed and end flag are written by hand to describe a cart already under way just
    // short of the middle waypoint. DoMove is then called directly, so exactly one move is
    // measured.
    c.rail->currentAutoDirection = 1;
    c.rail->currentSpeed = 3;
    c.rail->hasReachedEnd = 0;
    c.rail->Transform().Position({0.97f, 0, 0});
    c.rail->DoMove(); // 0.05 this frame: 0.03 to the waypoint, 0.02 beyond it
    // Passing the waypoint shifts the pair of indices from 0 and 1 to 1 and 2. The two always name
    // the ends of the segment the cart is on.
    EXPECT_EQ(c.rail->currentWaypointLeft, 1);
    EXPECT_EQ(c.rail->currentWaypointRight, 2);
    // The second segment climbs at 45 degrees, so the remaining 0.02 splits into about 0.0141 on
    // each axis. Dropping the rest at the waypoint would leave the cart at exactly (1, 0).
    const float beyond = 0.02f / std::sqrt(2.0f);
    EXPECT_NEAR(At(c).x, 1 + beyond, 1e-4f);
    EXPECT_NEAR(At(c).y, beyond, 1e-4f);
}

TEST(Rail, AnUphillCoastStopsAndDoesNotRollBack) {
    Host::TestScene scene;
    Cart c = MakeCart(scene, {{0, 0}, {10, 10}}, RailMoveType::LEFT_RIGHT);
    c.rail->moveSpeed = 4;
    c.rail->slopeAccelerationBoost = 10;
    // The cart gets its speed by hand and the stick stays at rest, so the slope and the braking
    // can only slow it down.
    c.rail->currentSpeed = 3;
    c.rail->hasReachedEnd = 0;
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        scene.Step();
        ASSERT_GE(c.rail->currentSpeed, 0);
        // Compares with the previous frame's position, so even a single frame of rolling back
        // fails. The small margin allows for float rounding.
        ASSERT_GE(At(c).x, highest - 1e-5f) << "rolled back in frame " << i;
        highest = At(c).x;
    }
    EXPECT_FLOAT_EQ(c.rail->currentSpeed, 0);
    // Without this check a cart that never moved at all would pass.
    EXPECT_GT(highest, 0);
}

TEST(Rail, ADownhillRunOverspeedsAndIsBrakedBackOnTheLevel) {
    Host::TestScene scene;
    Cart c = MakeCart(scene, {{0, 10}, {10, 0}, {100, 0}}, RailMoveType::LEFT_RIGHT);
    c.rail->moveSpeed = 4;
    c.rail->acceleration = 8;
    c.rail->deceleration = 8;
    c.rail->slopeAccelerationBoost = 20;
    c.driver.input->horizontal = 1;
    float fastest = 0;
    // The left index becomes 1 once the cart has passed the middle waypoint, so the loop covers
    // just the downhill segment and records its top speed.
    while (c.rail->currentWaypointLeft == 0) {
        scene.Step();
        fastest = std::fmax(fastest, c.rail->currentSpeed);
    }
    // Above moveSpeed, which shows that moveSpeed is no hard limit on a slope.
    EXPECT_GT(fastest, 4.5f);
    // The level part is 90 units long, which leaves room to brake down to moveSpeed before the far
    // end would stop the cart.
    scene.RunFor(4);
    EXPECT_FLOAT_EQ(c.rail->currentSpeed, 4);
}

TEST(Rail, PushedAgainstItsFarEndItStaysThereUntilPushedBack) {
    Host::TestScene scene;
    Cart c = MakeCart(scene, {{0, 0}, {1, 0}}, RailMoveType::LEFT_RIGHT);
    c.rail->moveSpeed = 4;
    c.rail->acceleration = 20;
    c.rail->deceleration = 20;
    c.driver.input->horizontal = 1;
    // At 20 per second the cart reaches speed 4 in 0.2 s and covers the single unit in about 0.35
    // s. The rest of the 1.5 s is spent pushing against the end, where position and speed must
    // hold still.
    scene.RunFor(1.5f);
    EXPECT_FLOAT_EQ(At(c).x, 1);
    EXPECT_EQ(c.rail->hasReachedEnd, 1);
    EXPECT_FLOAT_EQ(c.rail->currentSpeed, 0);
    c.driver.input->horizontal = -1;
    scene.RunFor(0.2f);
    EXPECT_LT(At(c).x, 1);
    // The end flag has to clear as soon as the cart leaves the end. A value of 1 marks the far end
    // and 0 a cart somewhere between.
    EXPECT_EQ(c.rail->hasReachedEnd, 0);
}

// The cart runs back the way it came while the stick already pushes the other way: it follows
// its own segment back past the waypoint behind it and never leaves the rail.
TEST(Rail, AReversalMidSegmentStaysOnTheRail) {
    Host::TestScene scene;
    Cart c = MakeCart(scene, {{0, 0}, {5, 0}, {10, 5}}, RailMoveType::LEFT_RIGHT);
    c.rail->moveSpeed = 4;
    c.rail->acceleration = 2;
    // Places the cart on the second segment, whose ends are waypoints 1 and 2. The position (5.5,
    // 0.5) lies on its line y = x - 5, so indices and position agree from the start.
    c.rail->currentWaypointLeft = 1;
    c.rail->currentWaypointRight = 2;
    c.rail->hasReachedEnd = 0;
    c.rail->Transform().Position({5.5f, 0.5f, 0});
    // A negative speed moves the cart towards lower waypoints, while the stick set below asks for
    // the opposite direction. The segment has to be chosen by the actual motion, not by the stick.
    c.rail->currentSpeed = -4;
    c.driver.input->horizontal = 1;
    bool wentBackPastTheWaypoint = false;
    for (int i = 0; i < 240; ++i) {
        scene.Step();
        const Host::Vector2 p = At(c);
        // The rail as two line tests: y = 0 for x from 0 to 5, then y = x - 5 for x from 5 to 10.
        // Both include the shared corner, so a cart passing it satisfies at least one.
        const bool onFirst = std::fabs(p.y) < 1e-3f && p.x >= -1e-3f && p.x <= 5 + 1e-3f;
        const bool onSecond = std::fabs(p.y - (p.x - 5)) < 1e-3f && p.x >= 5 - 1e-3f && p.x <= 10 + 1e-3f;
        ASSERT_TRUE(onFirst || onSecond) << "off the rail at (" << p.x << ", " << p.y << ") in frame " << i;
        if (p.x < 4.9f) wentBackPastTheWaypoint = true;
    }
    // Shows that the run really crossed the corner backwards, since a cart that turned round on
    // the second segment would pass the on-rail check too.
    EXPECT_TRUE(wentBackPastTheWaypoint);
    EXPECT_GT(At(c).x, 5); // and drove forward again
}

TEST(Rail, AnAutomaticRailWithDeactivateOnExtentStopsAtTheFarEndAndComesBackWhenActivated) {
    Host::TestScene scene;
    Cart c = MakeCart(scene, {{0, 0}, {1, 0}}, RailMoveType::AUTOMATIC);
    c.rail->moveSpeed = 4;
    c.rail->acceleration = 40;
    c.rail->automaticDeactivation = Kinetra::PlatformDeactivationType::DEACTIVATE_ON_EXTENT;
    c.rail->currentAutoDirection = 1;
    int stops = 0;
    auto d = c.rail->PlatformDeactivated.Subscribe(
        [&](Host::Object*, const Kinetra::CharacterEventArgs&) { ++stops; });
    // At 40 per second the cart needs about 0.3 s for the unit, so a full second also shows that
    // the stop is reported once and not on every frame at the end.
    scene.RunFor(1);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(c.rail->Activated());
    EXPECT_FLOAT_EQ(At(c).x, 1);
    // The direction is already turned round when the rail stops, so the next activation sends the
    // cart back without further setup.
    EXPECT_EQ(c.rail->currentAutoDirection, -1);
    // No character is needed to activate it. The near end is an extent too, so the return trip
    // ends in a second deactivation.
    c.rail->Activate(nullptr);
    scene.RunFor(1);
    EXPECT_FLOAT_EQ(At(c).x, 0);
    EXPECT_EQ(stops, 2);
}

TEST(Rail, FewerThanTwoWaypointsLogAnErrorAndNeverMove) {
    for (size_t n : {0u, 1u}) {
        Host::TestScene scene;
        auto& o = scene.Create("Cart");
        o.Transform().Position({2, 2, 0});
        auto& rail = o.AddComponent<Kinetra::RailPlatform>();
        rail.waypoints.assign(n, Host::Vector2{2, 2});
        rail.automaticActivation = Kinetra::PlatformActivationType::ACTIVATE_ON_START;
        // Direction, speed and acceleration would all set a valid rail moving, which leaves the
        // waypoint count as the only reason for standing still.
        rail.currentAutoDirection = 1;
        rail.moveSpeed = 4;
        rail.acceleration = 10;
        // Opened before the first step, because the error is logged once the scene runs.
        Host::LogCapture log;
        scene.RunFor(0.5f);
        EXPECT_TRUE(log.Contains(Host::LogLevel::Error,
                                 "A RailPlatform needs at least two waypoints; it will not move"));
        EXPECT_FLOAT_EQ(o.Transform().Position().x, 2);
        EXPECT_FLOAT_EQ(rail.currentSpeed, 0);
    }
}

// The two angles count by their absolute difference: below 33 degrees drives forward, above 147
// backward, and the band between gives 0. The limits themselves belong to the band, so 33 and 147
// yield 0 while 32.9 yields 1 and 147.1 yields -1. The pair 10 and -23 differs by exactly 33 and
// checks this with a negative angle.
TEST(Rail, FollowCurveBoundsAreExclusive) {
    const struct {
        float a, b;
        int direction;
    } rows[] = {{0, 0, 1},  {0, 32.9f, 1}, {0, 33, 0},      {10, -23, 0},
                {0, 90, 0}, {0, 147, 0},   {0, 147.1f, -1}, {0, -180, -1}};
    for (const auto& r : rows)
        EXPECT_EQ(Kinetra::RailPlatform::FollowCurveDirectionForAngles(r.a, r.b), r.direction)
            << r.a << " " << r.b;
}

// The stick's angle is compared with the level segment. Stick (0.9, 0.3) points about 18 degrees
// up, inside the 33 degree limit, and drives forward. Straight up is 90 degrees off and gives 0,
// as does a centred stick, which has no angle to compare.
TEST(Rail, FollowCurveOnALevelSegment) {
    Host::TestScene scene;
    Cart c = MakeCart(scene, {{0, 0}, {10, 0}}, RailMoveType::FOLLOW_CURVE);
    const struct {
        float h, v;
        int direction;
    } rows[] = {{1, 0, 1}, {-1, 0, -1}, {0, 1, 0}, {0, 0, 0}, {0.9f, 0.3f, 1}};
    for (const auto& r : rows) {
        c.driver.input->horizontal = r.h;
        c.driver.input->vertical = r.v;
        EXPECT_EQ(c.rail->MoveDirection(), r.direction) << r.h << ", " << r.v;
    }
}

// A character on a rail that needs action button 0 held.
struct LockScene {
    Host::TestScene scene;
    Kinetra::RailPlatform* rail = nullptr;
    Kinetra::SpecialMovement_Rail* movement = nullptr;
    ActionInput* input = nullptr;
    Kinetra::Character* character = nullptr;

    LockScene() {
        auto& e = scene.GetEngine();
        BuildRows(e, {"####################"});
        // The cart is 0.5 high around y 1.25, so its top is at 1.5. The hero's centre at 2.3 puts
        // its feet, 0.8 lower, right on it.
        rail = &MakeBox<Kinetra::RailPlatform>(e, {3, 1.25f}, {2, 0.5f}, "Cart");
        rail->waypoints = {{3, 1.25f}, {15, 1.25f}};
        rail->moveType = RailMoveType::LEFT_RIGHT;
        rail->requiredActionButton = 0;
        rail->moveSpeed = 4;
        rail->acceleration = 8;
        rail->automaticActivation = Kinetra::PlatformActivationType::ACTIVATE_ON_START;
        // The hero is put together inside one batch, so its input and rays are in place on the
        // character before the batch closes.
        e.BeginBatch();
        auto& o = e.CreateObject("Hero");
        o.Transform().Position({3, 2.3f, 0});
        input = &o.AddComponent<ActionInput>();
        o.AddComponent<Kinetra::Gravity>();
        o.AddComponent<Kinetra::BaseCollisions>();
        character = &o.AddComponent<Kinetra::Character>();
        character->input = input;
        AddBoxRays(*character);
        movement = &o.AddComponent<Kinetra::SpecialMovement_Rail>();
        o.AddComponent<WalkMovement>();
        o.AddComponent<JumpMovement>();
        e.EndBatch();
    }
};

TEST(RailMovement, LocksOnFromTheSecondHeldFrameAndLetsGoWithTheButton) {
    LockScene s;
    // Gives the hero time to settle, so the cart is its parent platform before the button is
    // touched.
    s.scene.RunFor(0.5f);
    ASSERT_EQ(s.character->ParentPlatform(), s.rail);
    s.input->horizontal = 1;
    // The frame of the press alone does not lock on. Only the following frame, with the button
    // reported as HELD, hands control to the rail movement.
    s.input->actions[0] = Kinetra::ButtonState::DOWN;
    s.scene.Step();
    EXPECT_NE(s.character->ActiveMovement(), s.movement);
    s.input->actions[0] = Kinetra::ButtonState::HELD;
    s.scene.Step();
    EXPECT_EQ(s.character->ActiveMovement(), s.movement);
    EXPECT_EQ(s.rail->character.Get(), s.character);
    EXPECT_EQ(s.movement->FacingDirection(), 1);
    // Taken on the lock-on frame. The hero need not be centred on the cart, only keep this
    // distance while it is carried.
    const float offset = s.character->Transform().Position().x - s.rail->Transform().Position().x;
    // One second takes the cart about 3 units on from x 3, well short of the end at 15, so no stop
    // at the end interferes.
    s.scene.RunFor(1);
    EXPECT_GT(s.rail->Transform().Position().x, 4); // the stick drives the cart, with the rider on it
    EXPECT_NEAR(s.character->Transform().Position().x - s.rail->Transform().Position().x, offset,
                1e-3f); // carried
    s.input->actions[0] = Kinetra::ButtonState::NONE;
    s.scene.Step();
    EXPECT_NE(s.character->ActiveMovement(), s.movement);
    // The movement drops its reference in the release frame, but the rail keeps its own for one
    // more step. Code that reads both must expect that frame in which they differ.
    EXPECT_EQ(s.movement->rail.Get(), nullptr);
    s.scene.Step(); // the rail hears of it when the movement next asks
    EXPECT_EQ(s.rail->character.Get(), nullptr);
}

} // namespace
