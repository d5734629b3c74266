// The physics ground movements in small headless levels: acceleration, drag and rest, slopes,
// loops and sliding back, pulling a crate, the run button, rolling after a hard landing, the
// animation-driven walk and the settings errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/core/movement/movement_variable.hpp"
#include "framework/movements/ground/ground_movement_physics.hpp"
#include "framework/movements/ground/ground_movement_physics_with_loop.hpp"
#include "framework/movements/ground/ground_movement_physics_with_run.hpp"
#include "framework/movements/ground/ground_movement_pull.hpp"
#include "framework/movements/ground/ground_movement_roll_on_land.hpp"
#include "framework/movements/ground/i_pullable.hpp"
#include "framework/platforms/platform.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "support/character_fixture.hpp"

namespace PhysicsGroundTest {

// A crate the character can pull: it moves by what it is asked to.
struct Crate : Host::Component, Kinetra::IPullable {
    // Read back through Mass(), so a test can change it at any time. It only bears on the pull
    // speed in the cases that let weight count.
    float mass = 1;
    // One entry per Pull call, the horizontal amount for that frame. An empty list means that the
    // crate was not pulled.
    std::vector<float> pulls;
    void Pull(Kinetra::IMob*, Host::Vector2 amount) override {
        pulls.push_back(amount.x);
        // World space keeps the move equal to the amount asked for, even if the crate were
        // rotated.
        Transform().Translate({amount.x, amount.y, 0}, Host::Space::World);
    }
    float Mass() const override { return mass; }
};
} // namespace PhysicsGroundTest

HOST_TEST_REGISTER(PhysicsGroundTest::Crate, "PhysicsGroundTest::Crate");

namespace {

using namespace TestSupport;
using Kinetra::AnimationState;
using Kinetra::ButtonState;
using Kinetra::MovementVariable;
using Kinetra::RaycastType;

// The frame length that the expected values are worked out with, so it has to match what one Step
// of the scene advances.
constexpr float kDt = 1.0f / 60;

// The physics slots with the defaults, changed where a test needs it.
std::vector<MovementVariable> PhysicsSlots(float friction = 5, float slopeFactor = 0, bool analogue = false) {
    // The slots are read by position: drag, analogue input, slope factor, rest speed, the slope
    // force that is ignored, acceleration, top speed and a last flag. Eight are needed, as the
    // settings test below shows with seven being refused. Variants append their own slots after
    // these, so inserting one in the middle would shift what they read.
    return {MovementVariable(friction), MovementVariable(analogue), MovementVariable(slopeFactor),
            MovementVariable(0.5f),     MovementVariable(2.0f),     MovementVariable(40.0f),
            MovementVariable(8.0f),     MovementVariable(false)};
}

// An input whose digital axis reads 0 below a dead zone, as a stick does.
struct StickInput : ScriptedInput {
    // The comparison is strict: 0.01 reads 0, while 0.2 or more reads 1 and -1 reads -1.
    int HorizontalAxisDigital() override { return std::fabs(horizontal) < 0.2f ? 0 : (horizontal > 0 ? 1 : -1); }
};

using PhysicsGroundTest::Crate;


// Shared level building for the tests below. Floor has to come before the hero is stepped,
// otherwise the body falls during the settling frames.
class PhysicsGround : public ::testing::Test {
protected:
    Host::Engine& engine() { return scene.GetEngine(); }
    void Step(int frames = 1) { scene.Step(frames); }
    // The floor runs from x 0 to `width` with its top at y 1, which is why characters are placed
    // at y 1. A friction of -1 stands for plain ground: no Platform is added at all, which is not
    // the same as a platform with some friction value.
    void Floor(float friction = -1, float width = 60) {
        auto& floor = engine().CreateObject("Floor");
        floor.Transform().Position({width / 2, 0.5f, 0});
        floor.AddComponent<Host::BoxCollider2D>().Size({width, 1});
        if (friction != -1) floor.AddComponent<Kinetra::Platform>().friction = friction;
    }
    // A hero on the floor at x 10 whose default ground movement is the variant `type`.
    template <class T>
    T& Hero(const char* type, std::vector<MovementVariable> slots, float x = 10) {
        // Type and slots are set before the first Step, because the variant is created from them
        // when the component starts. T may also be a base of the variant, as the animation-driven
        // test uses it.
        hero = MakeCharacter(engine(), {x, 1});
        auto& w = hero.object->AddComponent<Kinetra::GroundMovement>();
        w.movementType = type;
        w.movementData = std::move(slots);
        Step(10); // start and settle
        auto* variant = dynamic_cast<T*>(w.Implementation());
        EXPECT_NE(variant, nullptr) << type;
        return *variant;
    }
    float X() const { return hero.object->Transform().Position().x; }
    float Vx() const { return hero.character->Velocity().x; }
    // Compares addresses, so it holds only for the very implementation that the character has
    // active, not for another of the same type.
    bool InControl(const Kinetra::Movement& m) const { return hero.character->ActiveMovement() == &m; }

    Host::TestScene scene;
    TestCharacter hero;
};

// ---- Physics: acceleration, drag, rest

TEST_F(PhysicsGround, FromRestRightGainsFortyADtLessDragAndNeverPassesEight) {
    // The model in the loop takes drag from the old speed and then adds the acceleration: 0.667
    // after the first frame, then 0.667 - 0.056 + 0.667 = 1.278. The gain and the drag cancel at
    // 40 / 5 = 8, which is also the cap, so the speed creeps up to 8 and stays there.
    Floor();
    auto& physics = Hero<Kinetra::GroundMovement_Physics>("GroundMovement_Physics", PhysicsSlots());
    ASSERT_TRUE(InControl(physics));
    hero.input->horizontal = 1;
    float expected = 0;
    for (int i = 0; i < 240; ++i) {
        const float x = X();
        Step();
        expected = std::min(expected - expected * 5 * kDt + 40 * kDt, 8.0f);
        ASSERT_NEAR(Vx(), expected, 1e-4f) << "frame " << i;
        // The distance uses the speed after this frame's update, so the velocity has to be changed
        // before the body is moved.
        ASSERT_NEAR(X() - x, expected * kDt, 1e-4f) << "frame " << i;
        ASSERT_LE(Vx(), 8.0f);
    }
    EXPECT_GT(Vx(), 7.9f);
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::WALK);
}

struct ReleaseCase {
    const char* name;
    float speed;
    float after; // the speed one frame after letting go
    AnimationState state;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in its output
// instead of the raw bytes of the struct.
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class PhysicsRelease : public PhysicsGround, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(PhysicsRelease, LettingGoStopsASlowBodyAndDragsAFastOne) {
    const ReleaseCase& c = GetParam();
    Floor();
    Hero<Kinetra::GroundMovement_Physics>("GroundMovement_Physics", PhysicsSlots());
    hero.character->SetVelocityX(c.speed);
    const float x = X();
    Step();
    EXPECT_NEAR(Vx(), c.after, 1e-5f);
    EXPECT_NEAR(X() - x, c.after * kDt, 1e-5f);
    EXPECT_EQ(hero.character->AnimationState(), c.state);
}

INSTANTIATE_TEST_SUITE_P(Speeds, PhysicsRelease,
                         ::testing::Values(ReleaseCase{"BelowRestSpeedStops", 0.4f, 0, AnimationState::IDLE},
                                           ReleaseCase{"AtThreeSlidesUnderDrag", 3, 3 - 3 * 5 * kDt, AnimationState::SLIDE}));

// Built by hand instead of through Hero, since the input has to be exchanged before the first
// Step. After the exchange hero.input must not be used any more; the stick drives the character.
TEST_F(PhysicsGround, AWeakAnalogueInputAppliesNoForceAndTurningBackIsADirectionChange) {
    Floor();
    hero = MakeCharacter<Kinetra::Gravity>(engine(), {10, 1});
    // the stick in place of the scripted keys
    engine().Destroy(*hero.input);
    auto& stick = hero.object->AddComponent<StickInput>();
    hero.character->input = &stick;
    auto& w = hero.object->AddComponent<Kinetra::GroundMovement>();
    w.movementType = "GroundMovement_Physics";
    w.movementData = PhysicsSlots(5, 0, true);
    Step(10);
    // Well inside the dead zone, so the digital axis reads 0 even though the analogue one doesn't.
    // Thirty frames would show any force that leaks through.
    stick.horizontal = 0.01f;
    const float x = X();
    Step(30);
    EXPECT_EQ(Vx(), 0.0f);
    EXPECT_FLOAT_EQ(X(), x);

    stick.horizontal = 0.5f; // analogue: half the acceleration
    Step();
    // The body starts from rest, so there is no drag in this frame and the result is 0.5 × 40 / 60
    // = 0.333.
    EXPECT_NEAR(Vx(), 0.5f * 40 * kDt, 1e-5f);
    // One frame of drag and full opposite force takes about 1.08 off the 5, so the body still
    // moves right while the stick points left. That opposition is what the direction change state
    // stands for.
    hero.character->SetVelocityX(5);
    stick.horizontal = -1;
    Step();
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::SLIDE_DIR_CHANGE);
}

// ---- Slopes

// A ramp rising to the right at `degrees`, its surface through (x, 1) on the floor.
void Ramp(Host::Engine& engine, float x, float degrees) {
    // The centre lies 10 along the slope and then half the thickness straight into the ramp, hence
    // the sine and cosine terms of 0.5. For x 12 and 30 degrees that is about (20.91, 5.57), and
    // the surface at x 16 is at 1 + 4 tan 30 = 3.31, where the slope test puts its hero.
    auto& ramp = engine.CreateObject("Ramp");
    const float r = degrees * Host::Mathf::Deg2Rad;
    // a box 20 long and 1 thick whose top face passes through (x + 10 cos, 1 + 10 sin)
    ramp.Transform().Position({x + 10 * std::cos(r) + 0.5f * std::sin(r), 1 + 10 * std::sin(r) - 0.5f * std::cos(r), 0});
    ramp.Transform().Rotation(degrees);
    ramp.AddComponent<Host::BoxCollider2D>().Size({20, 1});
}

class PhysicsSlope : public PhysicsGround, public ::testing::WithParamInterface<bool> {};

// Run once with the body turned to the slope and once with it kept upright, as the pull must act
// in both. The ramp rises to the right, so downhill is negative x. The first 30 frames let the
// body settle and turn, the next 30 give the pull time to build up speed.
TEST_P(PhysicsSlope, TheSlopesPullOutlastsTheCollisionsAndKeepsASlowBodyMovingDownhill) {
    const bool turned = GetParam();
    Floor();
    Ramp(engine(), 12, 30);
    hero = MakeCharacter(engine(), {16, 1 + 4 * std::tan(30 * Host::Mathf::Deg2Rad)});
    hero.character->rotateToSlopes = turned; // else the pull follows the measured slope
    auto& w = hero.object->AddComponent<Kinetra::GroundMovement>();
    w.movementType = "GroundMovement_Physics";
    w.movementData = PhysicsSlots(5, 1); // slope force 20 × sin 30 = 10, above the ignored 2
    Step(30);
    if (turned) {
        EXPECT_NEAR(hero.character->SlopeActualRotation(), 30, 1);
    }
    // Each frame the slope adds 10 × dt after the move; a body that rested below 0.5 would
    // stop again at every move, so it only gets going because the force counts there.
    Step(30);
    EXPECT_LT(X(), 15.5f);
    // Beyond the rest speed of 0.5, so the body is really under way and not just nudged by single
    // frames.
    EXPECT_LT(Vx(), -0.5f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, PhysicsSlope, ::testing::Bool());

// ---- Loops

class PhysicsLoop : public PhysicsGround {
protected:
    // The loop movement in control on the floor; the body keeps the rotation tests give it.
    Kinetra::GroundMovement_PhysicsWithLoop& LoopHero(float friction = 5) {
        // The two extra slots are the speed needed to loop, 14, and the time of the slide back,
        // 1.5 s. They have to follow the eight shared ones in this order.
        auto slots = PhysicsSlots(friction);
        slots.push_back(MovementVariable(14.0f));
        slots.push_back(MovementVariable(1.5f));
        auto& loop = Hero<Kinetra::GroundMovement_PhysicsWithLoop>("GroundMovement_PhysicsWithLoop", slots);
        // Without this the character would turn itself back to the flat floor, and the angle given
        // by Turn would not last through the Step.
        hero.character->rotationSpeed = 0;
        return loop;
    }
    // Steepness is faked by the body's rotation alone; the floor under it stays flat.
    void Turn(float degrees) { hero.object->Transform().Rotation(degrees); }
};

TEST_F(PhysicsLoop, FastOntoSeventyDegreesLoopsWithFeetAndHeadOnlyAndSlowSlidesBack) {
    Floor();
    // The drag takes 15 × 0.5 / 60 = 0.125, which leaves 14.875. With the default friction of 5 it
    // would be 13.75, too slow to loop.
    auto& loop = LoopHero(0.5f); // little drag, so the speed is still above 14 after this frame
    hero.character->SetVelocityX(15);
    Turn(70);
    Step();
    EXPECT_TRUE(loop.isLooping);
    EXPECT_EQ(loop.autoLoopDirection, 1);
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::ROLL);
    EXPECT_EQ(loop.ShouldDoBaseCollisions(), RaycastType::FOOT | RaycastType::HEAD);
    // Pins the numeric value of the mask as well, so renumbering the ray types shows up here.
    EXPECT_EQ(static_cast<int>(loop.ShouldDoBaseCollisions()), 12);
    EXPECT_TRUE(InControl(loop));
    // the loop ends once the slope is under 45 degrees
    Turn(40);
    Step();
    EXPECT_FALSE(loop.isLooping);
    EXPECT_EQ(loop.ShouldDoBaseCollisions(), RaycastType::ALL);
}

// At 10 the body is below the 14 needed, so it slides back instead. Seventy degrees rises to the
// right, which makes the way back -1. The timer is compared within one frame, as it may already
// have counted down once. The movement insists on keeping control meanwhile, so that no other one
// cuts the slide short.
TEST_F(PhysicsLoop, TooSlowOntoSeventyDegreesSlidesBackForTheSlideTime) {
    Floor();
    auto& loop = LoopHero(0.5f);
    hero.character->SetVelocityX(10);
    Turn(70);
    Step();
    EXPECT_FALSE(loop.isLooping);
    EXPECT_NEAR(loop.slideDownTimer, 1.5f, kDt);
    EXPECT_EQ(loop.slideDownDirection, -1);
    EXPECT_TRUE(loop.ForceMaintainControl());
}

struct SlideCase {
    const char* name;
    float slope;
    float speed; // along the slide
};
void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }

class PhysicsSlide : public PhysicsLoop, public ::testing::WithParamInterface<SlideCase> {};

// Two steps are needed: the first, at rest, starts the slide, and only then is the speed set, in
// the direction of the slide. The drag is 5 × 10 / 60 = 5/6 of the speed, so -6 becomes -1 after
// one frame.
TEST_P(PhysicsSlide, SlidingBackOnSeventyFiveDegreesDragsTenTimesHarder) {
    const SlideCase& c = GetParam();
    Floor();
    auto& loop = LoopHero();
    Turn(c.slope);
    Step(); // at rest on a steep slope: the slide back starts
    ASSERT_GT(loop.slideDownTimer, 0);
    ASSERT_EQ(static_cast<float>(loop.slideDownDirection), c.speed > 0 ? 1.0f : -1.0f);
    hero.character->SetVelocityX(c.speed);
    Step();
    EXPECT_NEAR(Vx(), c.speed - c.speed * 5 * 10 * kDt, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Directions, PhysicsSlide,
                         ::testing::Values(SlideCase{"RisingToTheRightSlidesLeft", 75, -6},
                                           SlideCase{"RisingToTheLeftSlidesRight", -75, 6}));

// ---- Pull

class PhysicsPull : public PhysicsGround {
protected:
    // A hero with the pull beside a digital walk, touching a crate on its right.
    Kinetra::GroundMovement_Pull& PullHero(float floorFriction = -1, bool weight = false, float mass = 1) {
        // The walk is there to be the default ground movement, a role that the pull can't take.
        // The crate's left face is at x 10.4, right against the hero at x 10, and its bottom is on
        // the floor's top at y 1. Moving either one breaks the contact that the latch depends on.
        Floor(floorFriction);
        hero = MakeCharacter(engine(), {10, 1});
        auto& pull = hero.object->AddComponent<Kinetra::GroundMovement>();
        pull.movementType = "GroundMovement_Pull";
        pull.movementData = {MovementVariable(3.0f), MovementVariable(10.0f), MovementVariable(weight)};
        auto& walk = hero.object->AddComponent<Kinetra::GroundMovement>();
        walk.movementType = "GroundMovement_Digital";
        walk.movementData = {MovementVariable(4.0f)};
        auto& crateObject = engine().CreateObject("Crate");
        crateObject.Transform().Position({10.4f + 0.5f, 1.5f, 0});
        crateObject.AddComponent<Host::BoxCollider2D>().Size({1, 1});
        crate = &crateObject.AddComponent<Crate>();
        crate->mass = mass;
        Step(10);
        return *dynamic_cast<Kinetra::GroundMovement_Pull*>(pull.Implementation());
    }
    // Set by PullHero and null before it, so call that first.
    Crate* crate = nullptr;
};

// Pushing right latches the crate and sets the pull to the opposite way. Walking away takes
// control and uses up the latch at once, but the crate only moves after a delay: nothing after 1 +
// 6 frames, 0.117 s, and pulling by 9 frames, 0.15 s.
TEST_F(PhysicsPull, PushingTheCrateLatchesAndWalkingAwayPullsItAfterTheDelay) {
    auto& pull = PullHero();
    hero.input->horizontal = 1;
    Step();
    EXPECT_TRUE(pull.latched);
    EXPECT_EQ(pull.pullDirection, -1);
    hero.input->horizontal = 0;
    Step(20); // a third of a second: the latch holds
    hero.input->horizontal = -1;
    Step();
    EXPECT_TRUE(InControl(pull));
    EXPECT_FALSE(pull.latched);
    Step(6); // 0.117 s: not yet
    EXPECT_TRUE(crate->pulls.empty());
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::IDLE);
    Step(2);
    ASSERT_FALSE(crate->pulls.empty());
    // A speed of 3 over one frame, 0.05, and negative because the pull goes left.
    EXPECT_NEAR(crate->pulls.back(), -3 * kDt, 1e-6f);
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::PULL);
    EXPECT_EQ(hero.character->FacingDirection(), 1); // facing the crate while walking backwards
}

// The counterpart of the 20 frames that the latch survives above. Once it has lapsed, the crate is
// forgotten, and 20 frames of walking away pull nothing although 9 were enough before.
TEST_F(PhysicsPull, WithoutInputTheLatchLapsesAfterThreeQuartersOfASecond) {
    auto& pull = PullHero();
    hero.input->horizontal = 1;
    Step();
    ASSERT_TRUE(pull.latched);
    hero.input->horizontal = 0;
    Step(46); // 0.767 s
    EXPECT_FALSE(pull.latched);
    EXPECT_EQ(pull.Pullable(), nullptr);
    hero.input->horizontal = -1;
    Step(20);
    EXPECT_TRUE(crate->pulls.empty());
}

struct PullSpeedCase {
    const char* name;
    // Passed on to Floor, so -1 means plain ground without a platform.
    float floorFriction;
    bool weightAffectsSpeed;
    float mass;
    // The expected pull speed as a positive number; the test applies the sign for pulling left.
    float speed;
    bool warns;
};
void PrintTo(const PullSpeedCase& c, std::ostream* os) { *os << c.name; }

class PhysicsPullSpeed : public PhysicsPull, public ::testing::WithParamInterface<PullSpeedCase> {};

TEST_P(PhysicsPullSpeed, ThePullSpeedIsSteadyEveryFrame) {
    const PullSpeedCase& c = GetParam();
    // Opened before the characters are built, so messages from their start are caught too.
    Host::LogCapture log;
    PullHero(c.floorFriction, c.weightAffectsSpeed, c.mass);
    hero.input->horizontal = 1;
    Step();
    hero.input->horizontal = -1;
    Step(30);
    // Of the 30 frames some go into the delay. This makes sure that enough pulls are left for the
    // loop below to mean something.
    ASSERT_GE(crate->pulls.size(), 20u);
    // Checks the first pull like the last, so the speed may neither ramp up nor drift.
    for (float p : crate->pulls) ASSERT_NEAR(p, -c.speed * kDt, 1e-6f);
    int warnings = 0;
    for (const auto& l : log.Lines()) warnings += l.level == Host::LogLevel::Warning && l.text.find("mass") != std::string::npos;
    // The light crate is pulled for 20 frames or more, yet a single warning is expected, so it
    // must not be repeated each frame.
    EXPECT_EQ(warnings, c.warns ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, PhysicsPullSpeed,
    ::testing::Values(PullSpeedCase{"PlainGround", -1, false, 1, 3, false},
                      PullSpeedCase{"FrictionFourHalvesIt", 4, false, 1, 1.5f, false},
                      PullSpeedCase{"MassHundredDividesByThree", -1, true, 100, 1, false},
                      PullSpeedCase{"MassOfATenthLeavesItUnscaledWithOneWarning", -1, true, 0.1f, 3, true}));

// The pull is the only ground movement here, so the role of the default falls to it. It reports
// that once started and disables itself rather than leave the character without a usable walk.
TEST_F(PhysicsPull, ThePullAsTheDefaultGroundMovementSwitchesItselfOff) {
    Floor();
    Host::LogCapture log;
    hero = MakeCharacter(engine(), {10, 1});
    auto& pull = hero.object->AddComponent<Kinetra::GroundMovement>();
    pull.movementType = "GroundMovement_Pull";
    pull.movementData = {MovementVariable(3.0f), MovementVariable(10.0f), MovementVariable(false)};
    Step(10);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "The Pull movement can't be the default ground movement. Disabling movement."));
    EXPECT_FALSE(pull.MovementEnabled());
}

// ---- Run

TEST_F(PhysicsGround, WithoutRunTheWalkStopsAtWalkSpeedAndLettingGoOfRunCoastsDown) {
    // The cap is raised to 12 and the walk speed is 4, on either side of the 8 where drag and
    // acceleration balance. Walking is therefore held by its own limit, while running is held by
    // drag and never gets to the cap.
    Floor();
    auto slots = PhysicsSlots();
    slots[Kinetra::GroundMovement_Physics::MaxSpeedIndex] = MovementVariable(12.0f);
    slots.push_back(MovementVariable(4.0f));
    auto& run = Hero<Kinetra::GroundMovement_PhysicsWithRun>("GroundMovement_PhysicsWithRun", slots);
    ASSERT_TRUE(InControl(run));
    hero.input->horizontal = 1;
    Step(120);
    EXPECT_FLOAT_EQ(Vx(), 4);
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::WALK);

    hero.input->run = ButtonState::HELD;
    Step(120);
    EXPECT_GT(Vx(), 7.5f); // toward 40 / 5 = 8
    EXPECT_LE(Vx(), 12);
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::RUN);

    hero.input->run = ButtonState::NONE;
    float last = Vx();
    // Right stays pressed. The speed has to fall frame by frame instead of snapping to 4: under
    // drag alone, 8 is still about 5.18 after five frames, so all five checks lie above walk
    // speed.
    for (int i = 0; i < 5; ++i) {
        Step();
        ASSERT_LT(Vx(), last);
        last = Vx();
    }
    Step(120);
    // The tolerance covers one frame of acceleration, 40 / 60 = 0.667, as the speed may swing
    // around 4.
    EXPECT_NEAR(Vx(), 4, 0.7f); // back to walking once below walk speed
}

// ---- Roll on land

struct RollCase {
    const char* name;
    // Height above the floor's top, which is at y 1.
    float dropHeight;
    bool rolls;
};
void PrintTo(const RollCase& c, std::ostream* os) { *os << c.name; }

class PhysicsRoll : public PhysicsGround, public ::testing::WithParamInterface<RollCase> {};

// The roll's slots are its speed 4, its time 0.5 s and the fall speed -10 that triggers it. A drop
// that shouldn't roll runs through all 90 frames, so a late roll would be noticed as well.
TEST_P(PhysicsRoll, AHardLandingRollsOnForTheRollTime) {
    const RollCase& c = GetParam();
    Floor();
    hero = MakeCharacter(engine(), {10, 1 + c.dropHeight});
    auto& roll = hero.object->AddComponent<Kinetra::GroundMovement>();
    roll.movementType = "GroundMovement_RollOnLand";
    roll.movementData = {MovementVariable(4.0f), MovementVariable(0.5f), MovementVariable(-10.0f)};
    auto& walk = hero.object->AddComponent<Kinetra::GroundMovement>();
    walk.movementType = "GroundMovement_Physics";
    walk.movementData = PhysicsSlots();
    bool rolled = false;
    float fastest = 0;
    for (int i = 0; i < 90 && !rolled; ++i) {
        Step();
        // Falling is negative, so the minimum is the fastest fall. It is kept only for the failure
        // message.
        fastest = std::min(fastest, hero.character->Velocity().y);
        rolled = hero.character->AnimationState() == AnimationState::ROLL;
    }
    EXPECT_EQ(rolled, c.rolls) << "fastest fall " << fastest;
    if (!c.rolls) return;
    EXPECT_TRUE(InControl(*roll.Implementation()));
    const float x = X();
    Step();
    // No key is held, so the roll moves by itself: 4 / 60 = 0.067 in the direction last faced.
    EXPECT_NEAR(X() - x, 4 * kDt * hero.character->LastFacedDirection(), 1e-4f);
    // Together with the step above this is 31 frames, just past the roll time of 0.5 s.
    Step(30);
    EXPECT_NE(hero.character->AnimationState(), AnimationState::ROLL);
}

// The two heights give landing speeds on either side of the -10 limit. A change of gravity can
// move them across it.
INSTANTIATE_TEST_SUITE_P(Drops, PhysicsRoll,
                         ::testing::Values(RollCase{"FromFiveUnitsRolls", 5, true}, RollCase{"FromOneUnitLandsOnFoot", 1, false}));

// ---- Animation-driven walk

TEST_F(PhysicsGround, TheAnimationDrivenWalkGathersSpeedButLeavesTheBodyToTheAnimation) {
    // The speed builds up as in the plain physics walk, to about 7.96 after 60 frames, which would
    // carry the body more than 6 units. The position must stay put nevertheless.
    Floor();
    auto& walk = Hero<Kinetra::GroundMovement_Physics>("GroundMovement_RovantAnimationDriven", PhysicsSlots());
    ASSERT_TRUE(InControl(walk));
    hero.input->horizontal = 1;
    const float x = X();
    Step(60);
    EXPECT_GT(Vx(), 7);
    EXPECT_NEAR(X(), x, 1e-4f); // no animator moves it here
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::WALK);
}

// ---- Settings

struct SlotsCase {
    const char* name;
    const char* type;
    size_t slots;
    const char* error;
    bool readsPhysicsSlots; // enough slots for the shared physics settings, too few for the variant's own
};
void PrintTo(const SlotsCase& c, std::ostream* os) { *os << c.name; }

class PhysicsSlotsErrors : public PhysicsGround, public ::testing::WithParamInterface<SlotsCase> {};

// Every slot holds 99, a value unlike the default, so the top speed tells whether the slots were
// read. The cast gives null for the roll and the pull, which have no such field, and then only the
// error is checked.
TEST_P(PhysicsSlotsErrors, ShortSettingsAreReportedAndTheEditorValuesKept) {
    const SlotsCase& c = GetParam();
    Floor();
    Host::LogCapture log;
    hero = MakeCharacter(engine(), {10, 1});
    auto& w = hero.object->AddComponent<Kinetra::GroundMovement>();
    w.movementType = c.type;
    w.movementData.assign(c.slots, MovementVariable(99.0f));
    Step();
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, c.error));
    if (auto* physics = dynamic_cast<Kinetra::GroundMovement_Physics*>(w.Implementation())) {
        EXPECT_EQ(physics->maxSpeed, c.readsPhysicsSlots ? 99.0f : Kinetra::GroundMovement_Physics::DefaultMaxSpeed);
    }
}

// Most lists are one slot short. The loop variant reads the eight shared slots before it finds its
// own missing, so 99 sticks; the run variant also has eight but rejects the list before taking any
// of them, so the default stays.
INSTANTIATE_TEST_SUITE_P(
    Variants, PhysicsSlotsErrors,
    ::testing::Values(SlotsCase{"Physics", "GroundMovement_Physics", 7, "Invalid movement data.", false},
                      SlotsCase{"LoopReadsThePhysicsSlotsFirst", "GroundMovement_PhysicsWithLoop", 9, "Invalid movement data.", true},
                      SlotsCase{"Run", "GroundMovement_PhysicsWithRun", 8, "Invalid movement data.", false},
                      SlotsCase{"AnimationDriven", "GroundMovement_RovantAnimationDriven", 2, "Invalid movement data.", false},
                      SlotsCase{"RollOnLand", "GroundMovement_RollOnLand", 2, "Invalid movement data.", false},
                      SlotsCase{"Pull", "GroundMovement_Pull", 2, "Invalid movement data for Ground Movement Push", false}));

} // namespace
