// The basic digital jump in small headless levels: exact heights, double jumps, forced jumps,
// the smallest rise per frame, gravity flips and the facing-direction sample.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/movements/air/air_movement_digital.hpp"
#include "host/core/log.hpp"
#include "support/air_fixture.hpp"

namespace {

using namespace TestSupport;
using Kinetra::AirMovement_Digital;
using Kinetra::AnimationState;
using Kinetra::ButtonState;

std::vector<Kinetra::MovementVariable> DoubleJumps(int maximum) {
    auto data = AirMovement_Digital::DefaultMovementData();
    data[AirMovement_Digital::CanDoubleJumpIndex].boolValue = true;
    data[AirMovement_Digital::MaxDoubleJumpCountIndex].intValue = maximum;
    return data;
}

class DigitalJump : public ::testing::Test {
protected:
    Host::TestScene scene;
    Host::Engine& engine() { return scene.GetEngine(); }

    // Flat ground with its top at y = 1 and the hero standing on it, settled; or, with
    // `feetY` high up, the hero falling through the air above it.
    AirCharacter Hero(std::vector<Kinetra::MovementVariable> data = DoubleJumps(2), float feetY = 1) {
        BuildRows(engine(), {"####################"});
        AirCharacter hero = MakeAirCharacter(engine(), {3, feetY}, "AirMovement_Digital", std::move(data));
        scene.RunFor(0.2f);
        return hero;
    }

    void Press(AirCharacter& hero) {
        hero.input->jump = ButtonState::DOWN;
        scene.Step();
        hero.input->jump = ButtonState::NONE;
    }

    // Steps while the character rises; returns the highest position reached.
    float RiseToTop(AirCharacter& hero) {
        float top = hero.object->Transform().Position().y;
        for (int i = 0; i < 200 && hero.character->Velocity().y > 0; ++i) {
            scene.Step();
            top = std::max(top, hero.object->Transform().Position().y);
        }
        return top;
    }
};

TEST_F(DigitalJump, JumpsToItsHeightThenOnceMoreInTheAirThenNoMore) {
    AirCharacter hero = Hero();
    auto* air = hero.Air<AirMovement_Digital>();
    ASSERT_NE(air, nullptr);
    const float takeOff = hero.object->Transform().Position().y;

    Press(hero);
    EXPECT_FLOAT_EQ(air->ExpectedJumpPeak(), takeOff + 2);
    EXPECT_NEAR(RiseToTop(hero) - takeOff, 2, 0.01f);

    scene.Step(6); // falling
    const float second = hero.object->Transform().Position().y;
    Press(hero);
    EXPECT_EQ(air->JumpCount(), 2);
    EXPECT_FLOAT_EQ(air->ExpectedJumpPeak(), second + 2);
    EXPECT_NEAR(RiseToTop(hero) - second, 2, 0.01f);

    scene.Step(6);
    const float falling = hero.character->Velocity().y;
    ASSERT_LT(falling, 0);
    Press(hero);
    EXPECT_LT(hero.character->Velocity().y, falling); // the third press does nothing
    EXPECT_EQ(air->JumpCount(), 2);
}

TEST_F(DigitalJump, AForcedJumpRisesToItsHeightWithTheGivenJumpCount) {
    AirCharacter hero = Hero(DoubleJumps(1));
    auto* air = hero.Air<AirMovement_Digital>();
    const float takeOff = hero.object->Transform().Position().y;
    air->DoOverridenJump(1.5f, 1);
    EXPECT_NEAR(RiseToTop(hero) - takeOff, 1.5f, 0.01f);
    EXPECT_EQ(air->JumpCount(), 1);
    // with at most one jump, the forced jump used it up
    scene.Step(3);
    const float falling = hero.character->Velocity().y;
    Press(hero);
    EXPECT_LT(hero.character->Velocity().y, falling);
}

TEST_F(DigitalJump, TheJumpStateIsRaisedOnceWithItsPriority) {
    AirCharacter hero = Hero();
    std::vector<std::pair<AnimationState, int>> raised;
    auto sub = hero.character->ChangeAnimationState.Subscribe(
        [&](Host::Object*, const Kinetra::AnimationEventArgs& a) {
            raised.emplace_back(a.State, a.Priority);
        });
    Press(hero);
    scene.RunFor(1.5f);
    const std::vector<std::pair<AnimationState, int>> expected{{AnimationState::JUMP, 5},
                                                               {AnimationState::AIRBORNE, 0},
                                                               {AnimationState::FALL, 0},
                                                               {AnimationState::IDLE, 0}};
    EXPECT_EQ(raised, expected);
}

struct FloorCase {
    const char* name;
    float timeScale;
    float rise; // of the frame after the launch
};
void PrintTo(const FloorCase& c, std::ostream* os) {
    *os << c.name;
}

class DigitalJumpFloor : public DigitalJump, public ::testing::WithParamInterface<FloorCase> {};

// A launch whose remaining rise is tiny still moves the smallest step; with the game's pause
// popup holding the time scale at 0 nothing moves and the speed stays finite.
TEST_P(DigitalJumpFloor, TheSmallestRiseOfAFrame) {
    const FloorCase& c = GetParam();
    AirCharacter hero = Hero(DoubleJumps(2), 20);
    auto* air = hero.Air<AirMovement_Digital>();
    ASSERT_EQ(hero.character->ActiveMovement(), air);
    engine().TimeScale(c.timeScale);
    const float y = hero.object->Transform().Position().y;
    air->DoOverridenJump(1e-5f, 1);
    scene.Step();
    EXPECT_NEAR(hero.object->Transform().Position().y - y, c.rise, 1e-5f);
    EXPECT_TRUE(std::isfinite(hero.character->Velocity().y));

    engine().TimeScale(1);
    scene.RunFor(0.5f);
    EXPECT_TRUE(std::isfinite(hero.object->Transform().Position().y));
    EXPECT_LT(hero.object->Transform().Position().y, y); // falling again
}

INSTANTIATE_TEST_SUITE_P(TimeScale, DigitalJumpFloor,
                         ::testing::Values(FloorCase{"Running", 1, AirMovement_Digital::MinimumRisePerFrame},
                                           FloorCase{"HeldAtZero", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The flippable gravity calls the handler; the body here keeps plain gravity.
TEST_F(DigitalJump, AGravityFlipStopsAimingAndBlocksAirJumpsUntilLanding) {
    AirCharacter hero = Hero();
    auto* air = hero.Air<AirMovement_Digital>();
    Press(hero);
    scene.Step(4);
    const float flippedAt = hero.object->Transform().Position().y;
    air->HandleGravityFlipped(nullptr);
    EXPECT_FLOAT_EQ(air->ExpectedJumpPeak(), flippedAt);
    EXPECT_EQ(air->JumpCount(), 3);

    RiseToTop(hero);
    scene.Step(3);
    const float falling = hero.character->Velocity().y;
    Press(hero);
    EXPECT_LT(hero.character->Velocity().y, falling);

    scene.RunFor(1.5f);
    ASSERT_TRUE(hero.character->RawGrounded());
    Press(hero);
    EXPECT_GT(hero.character->Velocity().y, 0);
}

TEST_F(DigitalJump, ASettingsArrayOfTheWrongLengthIsReportedAndIgnored) {
    AirCharacter hero = Hero();
    auto* air = hero.Air<AirMovement_Digital>();
    air->jumpHeight = 3;
    auto nine = AirMovement_Digital::DefaultMovementData();
    nine.pop_back();
    Host::LogCapture log;
    air->Init(hero.character, nine);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error,
                             "Invalid movement data (GO: Hero  Movement: AirMovement_Digital)"));
    EXPECT_EQ(air->jumpHeight, 3);
}

TEST_F(DigitalJump, TheFacingDirectionSampleFliesOnAndTurnsAtAWall) {
    BuildRows(engine(), {
                            "      #",
                            "      #",
                            "      #",
                            "      #",
                            "#######",
                        });
    AirCharacter hero = MakeAirCharacterWith(engine(), {3, 1}, [](Host::GameObject& o, AirCharacter&) {
        auto& air = o.AddComponent<AirMovement_DigitalInFacingDirection>();
        air.airSpeed = 5;
        air.jumpHeight = 2;
        air.relativeJumpGravity = 1;
        air.groundedLeeway = 0.1f;
    });
    scene.RunFor(0.2f);
    Press(hero); // no direction held: it faces right
    float furthest = hero.X();
    bool turned = false;
    for (int i = 0; i < 120 && !hero.character->RawGrounded(); ++i) {
        scene.Step();
        furthest = std::max(furthest, hero.X());
        if (hero.character->Velocity().x < 0) turned = true;
    }
    EXPECT_TRUE(turned);
    EXPECT_EQ(hero.character->LastFacedDirection(), -1);
    EXPECT_LE(furthest, 5.61f); // the wall's face is at x = 6, the side rays reach 0.4
    EXPECT_LT(hero.X(), furthest - 0.5f);
}

} // namespace
