// The hero's variable-height jump in a small headless level: jump heights for taps and held
// buttons, ledge jumps, forced jumps, and what the hero hooks change.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/movements/air/air_movement_variable.hpp"
#include "host/core/log.hpp"
#include "support/air_fixture.hpp"

namespace {

using namespace TestSupport;
using Kinetra::AirMovement_Variable;
using Kinetra::AnimationState;
using Kinetra::ButtonState;

class VariableJump : public ::testing::Test {
protected:
    // A member of the fixture, so every test and every parameter row gets a new scene.
    Host::TestScene scene;
    Host::Engine& engine() { return scene.GetEngine(); }

    // Ground with its top at y = 1 and the hero standing on it at x = 3, settled.
    AirCharacter
    Hero(std::vector<Kinetra::MovementVariable> data = AirMovement_Variable::DefaultMovementData(),
         const char* ground = "####################") {
        BuildRows(engine(), {ground});
        AirCharacter hero = MakeAirCharacter(engine(), {3, 1}, "AirMovement_Variable", std::move(data));
        // Gives the body time to come to rest, so the tests can take their take-off height from a
        // grounded hero.
        scene.RunFor(0.2f);
        return hero;
    }
};

// The body moves at the re-aimed speed in the frame it was aimed, so a jump overshoots its
// target by about half a frame of travel: more at the 0.033 s cap than at 60 Hz.
struct HeldJumpCase {
    const char* name;
    float delta;       // the engine's frame time; above 0.033 the framework clock caps it
    float holdSeconds; // game time the button stays down; 0 is a tap
    float lowest;      // the rise, from the take-off height
    float highest;
};
// Lets GoogleTest name the row in a failure; it must share the namespace of HeldJumpCase to be
// found.
void PrintTo(const HeldJumpCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds WithParamInterface and not TestWithParam, because VariableJump already derives from
// ::testing::Test and a second such base would be ambiguous.
class VariableJumpHeight : public VariableJump, public ::testing::WithParamInterface<HeldJumpCase> {};

TEST_P(VariableJumpHeight, RisesWithHowLongTheButtonIsHeld) {
    const HeldJumpCase& c = GetParam();
    AirCharacter hero = Hero();
    ASSERT_NE(hero.Air<AirMovement_Variable>(), nullptr);
    ASSERT_TRUE(hero.character->RawGrounded());
    const float takeOff = hero.FeetY();
    float held = 0;
    bool released = false;
    // The callback plays the button frame by frame: DOWN once, HELD while hold time remains, UP
    // once, then NONE. At 60 Hz with a hold of 0.125 s, frame 7 still sees 7/60 = 0.117 and holds,
    // while frame 8 sees 0.133 and releases. A tap goes from DOWN on frame 0 straight to UP on
    // frame 1.
    const float apex = RunToApex(engine(), hero, c.delta, 400, [&](int frame) {
        if (frame == 0) {
            hero.input->jump = ButtonState::DOWN;
        } else if (!released && held < c.holdSeconds) {
            hero.input->jump = ButtonState::HELD;
        } else {
            // Reads the flag before the next line sets it, which is what makes UP last exactly one
            // frame. Swapping the two lines would skip UP altogether.
            hero.input->jump = released ? ButtonState::NONE : ButtonState::UP;
            released = true;
        }
        // Counts game time, not engine time. With frames of 0.05 s only 0.033 is added, so a hold
        // of 0.125 s keeps the button down for four frames (0 to 3); counting the full 0.05 would
        // release it after three.
        if (!released) held += std::min(c.delta, Kinetra::TimeManager::DefaultMaximumFrameTime);
    });
    EXPECT_GE(apex - takeOff, c.lowest);
    EXPECT_LE(apex - takeOff, c.highest);
    scene.Step(5);
    EXPECT_NEAR(hero.FeetY(), 1.0f, 0.01f); // and back on the ground
}

// The same three holds run at both frame times. The lower bounds match in each pair, but the
// capped rows allow a higher top, such as 1.15 against 0.95 for a tap, because of the larger
// overshoot.
INSTANTIATE_TEST_SUITE_P(Frames, VariableJumpHeight,
                         ::testing::Values(HeldJumpCase{"TapAt60Hz", 1 / 60.0f, 0, 0.75f, 0.95f},
                                           HeldJumpCase{"ReleasedHalfwayAt60Hz", 1 / 60.0f, 0.125f, 1.6f,
                                                        1.8f},
                                           HeldJumpCase{"HeldAt60Hz", 1 / 60.0f, 0.4f, 2.4f, 2.6f},
                                           HeldJumpCase{"TapCapped", 0.05f, 0, 0.75f, 1.15f},
                                           HeldJumpCase{"ReleasedHalfwayCapped", 0.05f, 0.125f, 1.6f, 1.85f},
                                           HeldJumpCase{"HeldCapped", 0.05f, 0.4f, 2.4f, 2.7f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VariableJump, ALedgeJumpWithinTheLeewayCountsAsTheAirJump) {
    auto data = AirMovement_Variable::DefaultMovementData();
    data[AirMovement_Variable::CanDoubleJumpIndex].boolValue = true;
    // Ground only under the first five columns, so a hero walking right from x = 3 soon runs off
    // the edge.
    AirCharacter hero = Hero(data, "#####               ");
    auto* air = hero.Air<AirMovement_Variable>();
    hero.input->horizontal = 1;
    // The bound keeps a hero who never leaves the ground from looping forever; the assertion below
    // then fails instead.
    for (int i = 0; i < 120 && hero.character->RawGrounded(); ++i)
        scene.Step();
    ASSERT_FALSE(hero.character->RawGrounded());
    scene.Step(2); // three frames off the ground: 0.05 s, within the 0.1 s leeway
    ASSERT_NEAR(hero.character->TimeSinceGroundedOrOnLadder(), 0.05f, 0.001f);

    hero.input->jump = ButtonState::DOWN;
    scene.Step();
    EXPECT_GT(hero.character->Velocity().y, 0);
    // The first jump after leaving the ledge already brings the count to 2, as if the ground jump
    // had been spent.
    EXPECT_EQ(air->JumpCount(), 2);

    // Released here so that the later DOWN is a fresh press and not a continued one.
    hero.input->jump = ButtonState::NONE;
    for (int i = 0; i < 200 && hero.character->Velocity().y > 0; ++i)
        scene.Step();
    scene.Step(3);
    // The reference for the second press: a new jump would turn the speed positive, while plain
    // falling only makes it more negative.
    const float falling = hero.character->Velocity().y;
    hero.input->jump = ButtonState::DOWN;
    scene.Step();
    EXPECT_LT(hero.character->Velocity().y, falling); // no second jump, though double jumps are on
    EXPECT_EQ(air->JumpCount(), 2);
}

TEST_F(VariableJump, AForcedJumpRisesToItsHeightAndKeepsTheJumpCount) {
    AirCharacter hero = Hero();
    auto* air = hero.Air<AirMovement_Variable>();
    const float takeOff = hero.FeetY();
    air->DoOverridenJump(1.5f, 1);
    // -1 is not a real count, so the test also fails if the flight ends before frame 5.
    int countInFlight = -1;
    const float highest = RunToApex(engine(), hero, Host::Engine::kHeadlessFrame, 200, [&](int frame) {
        // Sampled during the flight, so that landing cannot affect it. It is expected to be 0
        // although the forced jump was given 1.
        if (frame == 5) countInFlight = air->JumpCount();
    });
    EXPECT_GT(highest - takeOff, 1.35f);
    EXPECT_LT(highest - takeOff, 1.55f);
    EXPECT_EQ(countInFlight, 0);
}

struct HeroCase {
    const char* name;
    bool skateBoard;
    float expectedSpeed;
    int expectedFacing;
};
void PrintTo(const HeroCase& c, std::ostream* os) {
    *os << c.name;
}

class VariableJumpHero : public VariableJump, public ::testing::WithParamInterface<HeroCase> {};

TEST_P(VariableJumpHero, LeftHeldInTheAir) {
    const HeroCase& c = GetParam();
    // The hooks are not passed to the hero, yet their settings change its behaviour. They are set
    // before the hero is built and stay in scope until the test ends.
    TestHeroHooks hooks;
    hooks.skateBoard = c.skateBoard;
    AirCharacter hero = Hero();
    hero.input->horizontal = -1;
    hero.input->jump = ButtonState::DOWN;
    scene.Step();
    hero.input->jump = ButtonState::NONE;
    ASSERT_EQ(hero.character->ActiveMovement(), hero.Air<AirMovement_Variable>());
    // Measured after the launch frame, so the distance covers just the 12 frames that follow.
    const float x = hero.X();
    scene.Step(12);
    ASSERT_FALSE(hero.character->RawGrounded());
    EXPECT_FLOAT_EQ(hero.character->Velocity().x, c.expectedSpeed);
    // 12 frames at 60 Hz are 0.2 s, so a speed of -5 gives a shift of -1, and 5 gives 1.
    EXPECT_NEAR(hero.X() - x, c.expectedSpeed * 12 / 60.0f, 1e-3f);
    EXPECT_EQ(hero.character->FacingDirection(), c.expectedFacing);
    EXPECT_EQ(hero.character->LastFacedDirection(), c.expectedFacing);
}

// Left is held in both rows. On the skateboard the hero still moves right at 5 and keeps facing
// right.
INSTANTIATE_TEST_SUITE_P(Hooks, VariableJumpHero,
                         ::testing::Values(HeroCase{"OnFoot", false, -5, -1},
                                           HeroCase{"OnTheSkateBoard", true, 5, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class VariableJumpHurt : public VariableJump, public ::testing::WithParamInterface<bool> {};

TEST_P(VariableJumpHurt, AHurtHeroGetsNoAirAnimationState) {
    const bool hurt = GetParam();
    TestHeroHooks hooks;
    hooks.hurt = hurt;
    AirCharacter hero = Hero();
    std::vector<AnimationState> states;
    // Subscribed after the hero has settled, so states raised while it came to rest are not in the
    // list.
    auto sub = hero.character->ChangeAnimationState.Subscribe(
        [&](Host::Object*, const Kinetra::AnimationEventArgs& a) { states.push_back(a.State); });
    hero.input->jump = ButtonState::DOWN;
    scene.Step();
    hero.input->jump = ButtonState::NONE;
    // Long enough for a tapped jump to pass its top, which the FALL check below needs, but short
    // enough that the hero is still in the air.
    scene.Step(20);
    ASSERT_FALSE(hero.character->RawGrounded());
    if (hurt) {
        // the hurt animation that the hero plays is left alone
        EXPECT_EQ(states, std::vector<AnimationState>{AnimationState::NONE});
    } else {
        // Must stop the test here, because front() on an empty vector is undefined.
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.front(), AnimationState::JUMP);
        EXPECT_EQ(hero.character->AnimationState(), AnimationState::FALL);
    }
}

INSTANTIATE_TEST_SUITE_P(Hooks, VariableJumpHurt, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Hurt" : "NotHurt"); });

TEST_F(VariableJump, ASettingsArrayTooShortIsReportedAndIgnored) {
    // Opened before the hero is built, because the message is logged while its movement is being
    // set up.
    Host::LogCapture log;
    auto data = AirMovement_Variable::DefaultMovementData();
    // One missing entry is enough to have the whole array rejected.
    data.pop_back();
    AirCharacter hero = Hero(data);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Invalid movement data."));
    auto* air = hero.Air<AirMovement_Variable>();
    ASSERT_NE(air, nullptr);
    // The movement component exists, but none of the array was applied, not even the entries that
    // were present: the speed and height stay 0.
    EXPECT_EQ(air->airSpeed, 0);
    EXPECT_EQ(air->maxJumpHeight, 0);
}

} // namespace
