// Springboards and stairs.
#include <gtest/gtest.h>

#include "framework/movements/ground/ground_movement_stairs.hpp"
#include "framework/world/springboard_platform.hpp"
#include "framework/world/stairs.hpp"
#include "host/core/log.hpp"
#include "support/world_fixture.hpp"

namespace {

using namespace TestSupport;
using B = Kinetra::ButtonState;

// An air movement that records the overridden jumps it is asked for.
struct RecordingAir : JumpMovement {
    // Each launch adds one entry, so the size shows how often the board fired and the value which
    // height it chose.
    std::vector<float> heights;
    void DoOverridenJump(float newHeight, int jumpCount) override {
        EXPECT_EQ(jumpCount, 1);
        heights.push_back(newHeight);
        // The upward speed takes the character off the board. Left at rest on it, the character
        // could be taken again at once, and the later check that the board is free would fail.
        character->SetVelocityY(8);
    }
};

// One row holds the board's setting, how the jump button is used and the expected height, which is
// 4 for the high launch and 2 for the normal one.
struct SpringCase {
    const char* name;
    bool pressJumpToGetHighJump;
    bool heldAtLanding;
    bool pressDuringWindUp;
    float height;
};
// GoogleTest finds this overload by argument type and prints the row's name in failures instead of
// the raw bytes of the struct.
void PrintTo(const SpringCase& c, std::ostream* os) {
    *os << c.name;
}
class Springboard : public testing::TestWithParam<SpringCase> {};

// Each case lands the hero on the board, optionally presses jump while the board winds up, then
// reads from the recorder which height was asked for.
TEST_P(Springboard, LaunchesHighOnlyForTheJumpThatCounts) {
    const SpringCase& c = GetParam();
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    BuildRows(e, {"##########"});
    auto& board = MakeBox<Kinetra::SpringboardPlatform>(e, {5, 1.25f}, {2, 0.5f}, "Board");
    board.pressJumpToGetHighJump = c.pressJumpToGetHighJump;
    auto hero = MakeCharacter(e, {5, 3});
    // The fixture's own jump is disabled so that RecordingAir, added next, is the air movement
    // that receives the launch.
    hero.jump->Enabled(false);
    auto& air = hero.object->AddComponent<RecordingAir>();
    const Kinetra::Character* fired = nullptr;
    auto f = board.Fired.Subscribe(
        [&](Host::Object*, const Kinetra::CharacterEventArgs& ev) { fired = ev.Character; });
    if (c.heldAtLanding) hero.input->jump = B::HELD;
    int frames = 0;
    // The limit of 120 frames turns a missed landing into a failed assertion below instead of an
    // endless loop.
    while (!board.character && frames++ < 120)
        scene.Step();
    ASSERT_EQ(board.character.Get(), hero.character) << "landed";
    // While the board holds the character its movements are skipped, so the hero cannot walk or
    // jump away during the wind-up.
    EXPECT_TRUE(board.SkipMovement(hero.character, &air));
    if (c.pressDuringWindUp) {
        // Waits a few frames so the press clearly falls after the landing, then shows DOWN for a
        // single frame. The board has to remember that press until it launches.
        scene.Step(3);
        hero.input->jump = B::DOWN;
        scene.Step();
        hero.input->jump = B::NONE;
    }
    scene.RunFor(0.3f);
    // Exactly one launch must have happened by now. The assertion also protects the read of
    // heights[0] on the next line.
    ASSERT_EQ(air.heights.size(), 1u);
    EXPECT_FLOAT_EQ(air.heights[0], c.height);
    EXPECT_EQ(fired, hero.character);
    EXPECT_EQ(board.character.Get(), nullptr);
}

// The two rows with the button held at landing differ only in pressJumpToGetHighJump. When it is
// true the held button is ignored and the height is 2, and when it is false holding is enough for
// 4.
INSTANTIATE_TEST_SUITE_P(Table, Springboard,
                         testing::Values(SpringCase{"PressedDuringWindUp", true, false, true, 4},
                                         SpringCase{"NoPress", true, false, false, 2},
                                         SpringCase{"HeldAtLandingNeedsAFreshPress", true, true, false, 2},
                                         SpringCase{"HeldAtLandingCountsWhenAllowed", false, true, false, 4},
                                         SpringCase{"NoPressWhenAllowed", false, false, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Springboard, ARisingCharacterIsNotTaken) {
    Host::TestScene scene;
    auto hero = MakeCharacter(scene.GetEngine(), {0, 50});
    auto& board = scene.Create("Board").AddComponent<Kinetra::SpringboardPlatform>();
    // Lets the character and the board start before Collide is called by hand. The hero is far up
    // in the air, so no real contact disturbs the test.
    scene.Step();
    Kinetra::BasicRaycast feet;
    Kinetra::PlatformCollisionArgs args;
    args.Character(hero.character);
    args.RaycastCollider(&feet);
    hero.character->Velocity({0, 3});
    EXPECT_FALSE(board.Collide(args));
    EXPECT_EQ(board.character.Get(), nullptr);
    // A vertical speed of exactly 0 already counts as landing, so only a character moving upwards
    // is refused.
    hero.character->Velocity({0, 0});
    EXPECT_TRUE(board.Collide(args));
    EXPECT_EQ(board.character.Get(), hero.character);
}

// The board keeps a reference to its character during the wind-up, and that character may be
// destroyed meanwhile. The board must then drop the launch and accept the next character, or it
// would stay occupied for good.
TEST(Springboard, ACharacterGoneDuringTheWindUpIsNotLaunchedAndTheBoardIsFreeAgain) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    auto hero = MakeCharacter(e, {0, 50});
    auto next = MakeCharacter(e, {5, 50});
    auto& board = scene.Create("Board").AddComponent<Kinetra::SpringboardPlatform>();
    scene.Step();
    int fired = 0;
    auto f = board.Fired.Subscribe([&](Host::Object*, const Kinetra::CharacterEventArgs&) { ++fired; });
    Kinetra::BasicRaycast feet;
    Kinetra::PlatformCollisionArgs args;
    args.Character(hero.character);
    args.RaycastCollider(&feet);
    hero.character->Velocity({0, 0});
    ASSERT_TRUE(board.Collide(args));
    // Happens right after the board took the hero, before any wind-up frame has run.
    e.Destroy(*hero.object);
    scene.Step(2);
    EXPECT_EQ(board.character.Get(), nullptr);
    args.Character(next.character);
    next.character->Velocity({0, 0});
    EXPECT_TRUE(board.Collide(args)); // free for the next one
    // Long enough for the second wind-up to finish. A late launch for the destroyed hero would
    // fall into this time too and raise the count to 2.
    scene.RunFor(0.5f);
    EXPECT_EQ(fired, 1); // only the next one was launched
}

TEST(HorizontalSpringboard, KicksOnlyACharacterTouchingItWithTheSideFacingTheKick) {
    Host::TestScene scene;
    auto hero = MakeCharacter(scene.GetEngine(), {0, 50});
    auto& board = scene.Create("Kicker").AddComponent<Kinetra::HorizontalSpringboardPlatform>();
    // A negative value kicks to the left. The character to be kicked therefore stands left of the
    // board and touches it with its right side, which is why only SIDE_RIGHT is accepted.
    board.springVelocity = -25;
    scene.Step();
    Kinetra::BasicRaycast ray;
    Kinetra::PlatformCollisionArgs args;
    args.Character(hero.character);
    args.RaycastCollider(&ray);
    for (auto t : {Kinetra::RaycastType::FOOT, Kinetra::RaycastType::HEAD, Kinetra::RaycastType::SIDE_LEFT}) {
        ray.raycastType = t;
        EXPECT_FALSE(board.Collide(args));
    }
    ray.raycastType = Kinetra::RaycastType::SIDE_RIGHT;
    float kicked = 0;
    int fired = 0;
    auto f = board.Fired.Subscribe([&](Host::Object*, const Kinetra::CharacterEventArgs& ev) {
        EXPECT_EQ(ev.Character, hero.character);
        // The speed is read inside the handler, at the moment of the kick, because later frames
        // could change it before the test looks.
        kicked = ev.Character->Velocity().x;
        ++fired;
    });
    EXPECT_TRUE(board.Collide(args));
    // The kick comes after a delay: nothing has fired after 0.15 s, and by 0.25 s it has fired
    // once.
    scene.RunFor(0.15f);
    EXPECT_EQ(fired, 0);
    scene.RunFor(0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(kicked, -25);
}

// Stairs from `a` to `b` (an edge collider) with `steps` steps.
Kinetra::Stairs& MakeStairs(Host::Engine& e, Host::Vector2 a, Host::Vector2 b, int steps) {
    auto& o = e.CreateObject("Stairs");
    o.AddComponent<Host::EdgeCollider2D>().Points({a, b});
    auto& s = o.AddComponent<Kinetra::Stairs>();
    // Set after the component is added, so callers step the scene before they query the stairs,
    // which then start up with this count.
    s.stepCount = steps;
    return s;
}

TEST(Stairs, FiveStepsToFiveByTwoAndAHalf) {
    Host::TestScene scene;
    // The upper point is passed first on purpose. The direction is still 1, for rising to the
    // right, so the order of the collider's points does not matter.
    auto& s = MakeStairs(scene.GetEngine(), {5, 2.5f}, {0, 0}, 5);
    scene.Step();
    EXPECT_FLOAT_EQ(s.StepSize().x, 1);
    EXPECT_FLOAT_EQ(s.StepSize().y, 0.5f);
    EXPECT_FLOAT_EQ(s.StepDirection(), 1);
    // Steps are 1 wide and count from 1. An x on a boundary belongs to the step on its left, so 1
    // is step 1 and 1.2 is step 2. The far edge 5 is still step 5, and anything beyond either end
    // gives -1.
    const struct {
        float x;
        int step;
    } rows[] = {{0.5f, 1}, {1, 1}, {1.2f, 2}, {5, 5}, {5.1f, -1}, {-0.1f, -1}};
    for (const auto& r : rows)
        EXPECT_EQ(s.GetStepForPosition({r.x, 1, 0}), r.step) << r.x;
    // The position is the middle of the tread in x and its surface in y, so step 1 gives (0.5,
    // 0.5).
    EXPECT_FLOAT_EQ(s.GetPositionForStep(1).x, 0.5f);
    EXPECT_FLOAT_EQ(s.GetPositionForStep(1).y, 0.5f);

    // Stairs falling to the right are still numbered from the left. Step 5 is the rightmost and,
    // unlike above, the lowest.
    auto& down = MakeStairs(scene.GetEngine(), {0, 2.5f}, {5, 0}, 5);
    scene.Step();
    EXPECT_FLOAT_EQ(down.StepDirection(), -1);
    EXPECT_FLOAT_EQ(down.GetPositionForStep(5).y, 0.5f); // the lowest tread, on the right
}

// Stairs without a step width, a step height or steps are ignored instead of dividing by zero.
TEST(Stairs, DegenerateStairsCountAsAbsent) {
    // Each row breaks one of the values the step size depends on: no height, no width, zero steps
    // or a negative count.
    const struct {
        const char* name;
        Host::Vector2 a, b;
        int steps;
        const char* warning;
    } rows[] = {
        {"flat",
         {0, 1},
         {5, 1},
         5,
         "The stairs collider doesn't look to define a valid set of stiars, both points have the same y "
         "value"},
        {"upright", {2, 0}, {2, 3}, 5, "Stairs need a step width above zero; they are ignored"},
        {"no steps", {0, 0}, {5, 2.5f}, 0, "Stairs need at least one step; they are ignored"},
        {"negative steps", {0, 0}, {5, 2.5f}, -2, "Stairs need at least one step; they are ignored"},
    };
    for (const auto& r : rows) {
        Host::TestScene scene;
        auto hero = MakeCharacter(scene.GetEngine(), {2, 50});
        auto& s = MakeStairs(scene.GetEngine(), r.a, r.b, r.steps);
        // Opened before the step because the warnings come when the stairs start up.
        Host::LogCapture log;
        scene.Step();
        EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, r.warning)) << r.name;
        EXPECT_FALSE(s.Valid()) << r.name;
        EXPECT_EQ(s.GetStepForPosition({2, 1, 0}), -1) << r.name;
        Kinetra::BasicRaycast feet;
        feet.transform = &hero.object->Transform();
        // Invalid stairs must let the feet through, as if no collider were there.
        EXPECT_TRUE(s.IgnoreCollision(hero.character, &feet)) << r.name;
    }
    // The last case has no edge collider at all, so there are not even points to check.
    Host::TestScene scene;
    Host::LogCapture log;
    auto& o = scene.Create("Stairs");
    o.AddComponent<Kinetra::Stairs>();
    scene.Step();
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning,
                             "Stairs are expected to consist of an edge collider with two points"));
}

// A character whose facing tests set.
struct FacingCharacter : Kinetra::Character {
    int facing = 1;
    // Overriding this separates facing from movement, so a case can face either way while the
    // character stands still.
    int LastFacedDirection() const override { return facing; }
};

// Names the movement that is active in a case. The air movement appears twice because rising and
// falling characters are treated differently by the stairs.
enum class Active { GROUND, AIR_RISING, AIR_FALLING, STAIRS };
using M = Kinetra::StairCollisionType;

// The first two rules are the stairs' settings and x picks the part of the stairs. Facing and
// vertical are what the character does, and meets is the expected result.
struct MountCase {
    const char* name;
    M bottom, top;
    Active active;
    float x;
    int facing;
    float vertical;
    bool meets;
};
void PrintTo(const MountCase& c, std::ostream* os) {
    *os << c.name;
}
class StairsMount : public testing::TestWithParam<MountCase> {};

TEST_P(StairsMount, FeetMeetTheStairsOnlyUnderTheMountingRules) {
    const MountCase& c = GetParam();
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    auto& s = MakeStairs(e, {0, 0}, {5, 2.5f}, 5);
    s.bottomMountType = c.bottom;
    s.topMountType = c.top;
    e.BeginBatch();
    auto& o = e.CreateObject("Hero");
    // The hero starts far from the stairs, so the step below only starts its components and causes
    // no contact.
    o.Transform().Position({50, 50, 0});
    auto& input = o.AddComponent<ScriptedInput>();
    o.AddComponent<Kinetra::Gravity>();
    o.AddComponent<Kinetra::BaseCollisions>();
    auto& ch = o.AddComponent<FacingCharacter>();
    ch.input = &input;
    AddBoxRays(ch);
    auto& walk = o.AddComponent<WalkMovement>();
    auto& jump = o.AddComponent<JumpMovement>();
    auto& stairs = o.AddComponent<Kinetra::GroundMovement_Stairs>();
    e.EndBatch();
    scene.Step();

    Kinetra::Movement* wanted = c.active == Active::GROUND   ? static_cast<Kinetra::Movement*>(&walk)
                                : c.active == Active::STAIRS ? static_cast<Kinetra::Movement*>(&stairs)
                                                             : static_cast<Kinetra::Movement*>(&jump);
    int index = -1;
    // SetActiveMovement takes an index, so the wanted component is looked up in the character's
    // list. The assertion stops the test if it was never registered.
    for (size_t i = 0; i < ch.Movements().size(); ++i)
        if (ch.Movements()[i] == wanted) index = static_cast<int>(i);
    ASSERT_NE(index, -1);
    ch.SetActiveMovement(index);
    // Only the sign matters here, since it tells rising from falling for the same jump movement.
    ch.Velocity(
        {0, c.active == Active::AIR_RISING ? 2.0f : (c.active == Active::AIR_FALLING ? -2.0f : 0.0f)});
    ch.facing = c.facing;
    input.vertical = c.vertical;
    // Moved onto the stairs only now, with no further step. IgnoreCollision is then asked about
    // exactly the speed, facing and input set above, before physics could change them.
    o.Transform().Position({c.x, 1, 0});

    Kinetra::BasicRaycast feet;
    feet.transform = &o.Transform();
    // No sideways offset makes this the middle foot ray, the one kind that may meet the stairs.
    feet.extent = {0, -0.8f};
    EXPECT_EQ(!s.IgnoreCollision(&ch, &feet), c.meets);
    // rays away from the middle, and other rays, never meet the stairs
    feet.extent = {0.3f, -0.8f};
    EXPECT_TRUE(s.IgnoreCollision(&ch, &feet));
    feet.extent = {0, -0.8f};
    // The ray is back in the middle, so its type alone is the reason for being ignored.
    feet.raycastType = Kinetra::RaycastType::HEAD;
    EXPECT_TRUE(s.IgnoreCollision(&ch, &feet));
}

// The stairs run from x 0 to 5 in steps 1 wide, so these are the centres of steps 1, 3 and 5.
constexpr float kBottom = 0.5f, kMiddle = 2.5f, kTop = 4.5f;

// The stairs rise to the right, so facing 1 means walking up. Near an end only that end's rule
// applies, which is why BottomRuleAtTheTopMeets passes under ALWAYS despite holding down.
// WALK_DIRECTION needs the character to face along the stairs without the stick held the opposite
// way, and the PLUS_UP_DOWN form also needs the stick held that way. From the ground in the
// middle, a restrictive bottom rule lets the feet through, while a falling character or the stairs
// movement meets the stairs there.
INSTANTIATE_TEST_SUITE_P(
    Table, StairsMount,
    testing::Values(
        MountCase{"AlwaysSolid", M::ALWAYS, M::ALWAYS, Active::GROUND, kMiddle, 1, 0, true},
        MountCase{"RisingThroughPasses", M::ALWAYS, M::ALWAYS, Active::AIR_RISING, kMiddle, 1, 0, false},
        MountCase{"FallingOntoTheMiddleMeets", M::WALK_DIRECTION_PLUS_UP_DOWN, M::WALK_DIRECTION_PLUS_UP_DOWN,
                  Active::AIR_FALLING, kMiddle, 1, 0, true},
        MountCase{"StairsMovementMeets", M::WALK_DIRECTION_PLUS_UP_DOWN, M::WALK_DIRECTION_PLUS_UP_DOWN,
                  Active::STAIRS, kMiddle, -1, 0, true},
        MountCase{"BottomWithoutUpPasses", M::WALK_DIRECTION_PLUS_UP_DOWN, M::ALWAYS, Active::GROUND, kBottom,
                  1, 0, false},
        MountCase{"BottomHoldingUpMeets", M::WALK_DIRECTION_PLUS_UP_DOWN, M::ALWAYS, Active::GROUND, kBottom,
                  1, 1, true},
        MountCase{"BottomWalkingUpMeets", M::WALK_DIRECTION, M::ALWAYS, Active::GROUND, kBottom, 1, 0, true},
        MountCase{"BottomFacingAwayPasses", M::WALK_DIRECTION, M::ALWAYS, Active::GROUND, kBottom, -1, 0,
                  false},
        MountCase{"BottomHoldingDownPasses", M::WALK_DIRECTION, M::ALWAYS, Active::GROUND, kBottom, 1, -1,
                  false},
        MountCase{"BottomRuleAtTheTopMeets", M::WALK_DIRECTION, M::ALWAYS, Active::GROUND, kTop, 1, -1, true},
        MountCase{"BottomRuleInTheMiddlePasses", M::WALK_DIRECTION, M::ALWAYS, Active::GROUND, kMiddle, 1, 0,
                  false},
        MountCase{"TopWalkingDownMeets", M::ALWAYS, M::WALK_DIRECTION, Active::GROUND, kTop, -1, 0, true},
        MountCase{"TopFacingAwayPasses", M::ALWAYS, M::WALK_DIRECTION, Active::GROUND, kTop, 1, 0, false},
        MountCase{"TopHoldingUpPasses", M::ALWAYS, M::WALK_DIRECTION, Active::GROUND, kTop, -1, 1, false},
        MountCase{"TopWithoutDownPasses", M::ALWAYS, M::WALK_DIRECTION_PLUS_UP_DOWN, Active::GROUND, kTop, -1,
                  0, false},
        MountCase{"TopHoldingDownMeets", M::ALWAYS, M::WALK_DIRECTION_PLUS_UP_DOWN, Active::GROUND, kTop, -1,
                  -1, true},
        MountCase{"TopRuleAtTheBottomMeets", M::ALWAYS, M::WALK_DIRECTION, Active::GROUND, kBottom, 1, 0,
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
