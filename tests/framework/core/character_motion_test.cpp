// A character in small headless levels: falling, landing, ledges, walls, slopes, ceilings,
// one-way platforms and carrying platforms.
#include <gtest/gtest.h>

#include "framework/platforms/platform.hpp"
#include "host/core/log.hpp"
#include "host/physics/rigidbody2d.hpp"
#include "support/character_fixture.hpp"

namespace {

using namespace TestSupport;
using Kinetra::AnimationState;

class CharacterMotion : public ::testing::Test {
protected:
    Host::TestScene scene;
    Host::Engine& engine() { return scene.GetEngine(); }
};

TEST_F(CharacterMotion, FallsLandsAndStaysGroundedBrieflyAfterALedge) {
    // Rows are given top first, one unit per cell, and the last row fills y = 0 to 1. Five cells
    // therefore make a floor from x = 0 to 5 with its top at y = 1.
    BuildRows(engine(), {
                            "#####     ",
                        });
    auto hero = MakeCharacter(engine(), {1.5f, 4});
    scene.RunFor(1.5f);
    EXPECT_NEAR(FeetY(hero), 1.0f, 0.02f);
    EXPECT_TRUE(hero.character->Grounded());
    EXPECT_FLOAT_EQ(hero.character->Velocity().y, 0);

    // walk right off the ledge at x = 5 and watch the grounded flag linger for 0.1 s
    hero.input->horizontal = 1;
    // Serves as a flag: -1 until the first frame without ground contact, then 0. The loop gives up
    // after 120 frames, and the ASSERT below catches that.
    int framesOffGround = -1;
    for (int i = 0; i < 120 && framesOffGround < 0; ++i) {
        scene.Step();
        if (!hero.character->RawGrounded()) framesOffGround = 0;
    }
    ASSERT_EQ(framesOffGround, 0);
    int lingering = 0;
    // Counts the frames in which Grounded outlasts RawGrounded. The cap of 60 ends the loop if the
    // flag never drops, and the upper bound below then fails.
    while (hero.character->Grounded() && lingering < 60) {
        scene.Step();
        ++lingering;
    }
    // 0.1 s of 1/60 s frames: the flag holds for the 5 frames whose timer is still below 0.1
    EXPECT_GE(lingering, 5);
    // Six frames are 6/60 = 0.1 s, exactly the limit, where rounding decides; so both 5 and 6
    // pass.
    EXPECT_LE(lingering, 6);
    scene.RunFor(0.5f);
    EXPECT_LT(FeetY(hero), 0.5f);
}

TEST_F(CharacterMotion, FallStateWaitsForTimeForFallState) {
    BuildRows(engine(), {"####      "});
    auto hero = MakeCharacter(engine(), {1.5f, 1});
    std::vector<AnimationState> states;
    auto c = hero.character->ChangeAnimationState.Subscribe(
        [&](Host::Object*, const Kinetra::AnimationEventArgs& a) { states.push_back(a.State); });
    scene.RunFor(0.2f);
    hero.input->horizontal = 1;
    // Stays -1 until ground contact is lost. The ASSERT_GE in the loop uses this to reject a FALL
    // state that comes while the character still stands.
    float leftGroundAt = -1;
    for (int i = 0; i < 120; ++i) {
        scene.Step();
        if (leftGroundAt < 0 && !hero.character->RawGrounded()) leftGroundAt = static_cast<float>(engine().Time());
        if (hero.character->AnimationState() == AnimationState::FALL) {
            ASSERT_GE(leftGroundAt, 0);
            // With frames of 1/60 s, FALL after 5 frames (0.083 s) would fail and after 6 (0.1 s)
            // it passes. The margin below 0.1 leaves room for rounding.
            EXPECT_GT(engine().Time() - leftGroundAt, 0.09);
            break;
        }
    }
    // Repeats the check after the loop, because a run in which FALL never came would leave the
    // loop without a failure.
    EXPECT_EQ(hero.character->AnimationState(), AnimationState::FALL);
}

TEST_F(CharacterMotion, SideRaysStopAtAWallButNotAtAGentleSlope) {
    BuildRows(engine(), {
                            "       #",
                            "       #",
                            "########",
                        });
    auto hero = MakeCharacter(engine(), {2, 1});
    hero.input->horizontal = 1;
    scene.RunFor(2);
    // the wall's face is at x = 7; the side rays reach 0.4 from the centre
    EXPECT_NEAR(hero.object->Transform().Position().x, 6.6f, 0.05f);
    EXPECT_FLOAT_EQ(hero.character->Velocity().x, 0);

    // a 20-degree ramp is left to the feet: the character climbs it
    Host::TestScene slopeScene;
    auto& e = slopeScene.GetEngine();
    BuildRows(e, {"##########"});
    auto& ramp = e.CreateObject("Ramp");
    ramp.Transform().Position({8, 1, 0});
    ramp.Transform().Rotation(20);
    // The box is turned about its centre, so its left end lies buried in the floor, whose top is
    // at y = 1. The sloping top comes out of the floor near x = 6.5 and reaches about y = 1.17 at
    // x = 7, so the checks below can't be met by walking on the flat.
    ramp.AddComponent<Host::BoxCollider2D>().Size({6, 1});
    auto climber = MakeCharacter(e, {2, 1});
    climber.input->horizontal = 1;
    slopeScene.Step(120);
    EXPECT_GT(climber.object->Transform().Position().x, 7.0f);
    EXPECT_GT(FeetY(climber), 1.2f);
}

TEST_F(CharacterMotion, HeadRaysStopARise) {
    BuildRows(engine(), {
                            "######",
                            "      ",
                            "      ",
                            "######",
                        });
    auto hero = MakeCharacter(engine(), {2.5f, 1});
    scene.RunFor(0.2f);
    hero.jump->jumpSpeed = 12;
    // The press lasts one step and is then released, so that it counts as a single jump.
    hero.input->jump = Kinetra::ButtonState::DOWN;
    scene.Step();
    hero.input->jump = Kinetra::ButtonState::NONE;
    float highestHead = 0;
    for (int i = 0; i < 60; ++i) {
        scene.Step();
        // The top of the head is 0.8 above the object's position. Both bounds are needed: the
        // upper one shows that the ceiling stops the rise, the lower one that the jump really got
        // there.
        highestHead = std::max(highestHead, hero.object->Transform().Position().y + 0.8f);
    }
    // the ceiling's underside is at y = 3
    EXPECT_LE(highestHead, 3.01f);
    EXPECT_GT(highestHead, 2.8f);
    EXPECT_NEAR(FeetY(hero), 1.0f, 0.02f);
}

TEST_F(CharacterMotion, OneWayPlatformIsPassedFromBelowAndStoodOnFromAbove) {
    BuildRows(engine(), {
                            "          ",
                            "  ====    ",
                            "          ",
                            "##########",
                        });
    // the one-way platform's top is at y = 3
    auto hero = MakeCharacter(engine(), {3.5f, 1});
    scene.RunFor(0.2f);
    hero.jump->jumpSpeed = 10;
    hero.input->jump = Kinetra::ButtonState::DOWN;
    scene.Step();
    hero.input->jump = Kinetra::ButtonState::NONE;
    scene.RunFor(1.5f);
    EXPECT_NEAR(FeetY(hero), 3.0f, 0.05f);
    EXPECT_TRUE(hero.character->Grounded());
    // The height alone could belong to another floor; the layer shows that it is the one-way
    // platform that carries the character.
    EXPECT_EQ(hero.character->GroundLayer(), kPassthroughLayer);

    // without the pass-through mask the same platform is ignored by the feet
    Host::TestScene other;
    BuildRows(other.GetEngine(), {"  ====    ", "          ", "##########"});
    // The last argument is the pass-through mask. With 0 the character starts above the platform
    // top at y = 3, falls through it and lands on the floor at y = 1.
    auto faller = MakeCharacter(other.GetEngine(), {3.5f, 3.5f}, 0);
    other.RunFor(1.5f);
    EXPECT_NEAR(FeetY(faller), 1.0f, 0.05f);
}

// A platform that carries whoever lands on it.
struct CarryPlatform : Kinetra::Platform {
    bool carry = true;
    int parented = 0;
    // Returning true asks for the character to be parented to this platform. Limiting it to foot
    // rays means that touching it with the side or head does not attach anyone.
    bool CustomCollide(Kinetra::PlatformCollisionArgs& args) override {
        return carry && args.RaycastCollider()->RaycastType() == Kinetra::RaycastType::FOOT;
    }
    void Parent(Kinetra::IMob*) override { ++parented; }
};

TEST_F(CharacterMotion, AParentingPlatformCarriesTheCharacterUntilAPassDropsIt) {
    BuildRows(engine(), {"          ", "          ", "##        "});
    auto& lift = engine().CreateObject("Lift");
    lift.Transform().Position({5, 1.5f, 0});
    // Centred at y = 1.5 and one unit high, so the top is at y = 2, where the feet must come to
    // rest.
    lift.AddComponent<Host::BoxCollider2D>().Size({3, 1});
    auto& carrier = lift.AddComponent<CarryPlatform>();
    auto hero = MakeCharacter(engine(), {5, 2.5f});
    scene.RunFor(0.5f);
    ASSERT_NEAR(FeetY(hero), 2.0f, 0.02f);
    EXPECT_EQ(hero.character->ParentPlatform(), &carrier);
    EXPECT_EQ(hero.object->Transform().Parent(), &lift.Transform());
    // The platform goes on answering true in each feet pass, yet Parent is called just once, when
    // the character is attached.
    EXPECT_EQ(carrier.parented, 1);

    for (int i = 0; i < 30; ++i) {
        // 30 steps of 0.05 make 1.5, which takes a character that gives no input from x = 5 to
        // 6.5. Just the parenting can have moved it.
        lift.Transform().Translate({0.05f, 0, 0}, Host::Space::World);
        scene.Step();
    }
    EXPECT_NEAR(hero.object->Transform().Position().x, 6.5f, 0.05f);

    carrier.carry = false;
    scene.Step();
    EXPECT_EQ(hero.character->ParentPlatform(), nullptr);
    EXPECT_EQ(hero.object->Transform().Parent(), nullptr);
    // After this move the lift spans x = 6 to 9 and is still below the character at 6.5. The
    // character keeps its x because it is no longer parented, not because the lift has gone from
    // under it.
    lift.Transform().Translate({1, 0, 0}, Host::Space::World);
    scene.Step();
    EXPECT_NEAR(hero.object->Transform().Position().x, 6.5f, 0.05f);
}

TEST_F(CharacterMotion, OnePlatformGetsOneCollidePerFeetPass) {
    struct Counting : Kinetra::Platform {
        int feet = 0;
        // Returns false so that the floor counts the contact without parenting the character.
        bool CustomCollide(Kinetra::PlatformCollisionArgs& args) override {
            if (args.RaycastCollider()->RaycastType() == Kinetra::RaycastType::FOOT) ++feet;
            return false;
        }
    };
    auto& floor = engine().CreateObject("Floor");
    floor.Transform().Position({5, 0.5f, 0});
    floor.AddComponent<Host::BoxCollider2D>().Size({10, 1});
    auto& counting = floor.AddComponent<Counting>();
    auto hero = MakeCharacter(engine(), {5, 1});
    scene.Step(3); // starts, then two frames of one feet pass each
    counting.feet = 0;
    scene.Step(10);
    // Three foot rays hit the floor in each pass, as the next check shows, so a call per ray would
    // give 30. The expected 10 means that the hits on one platform are merged into one call per
    // pass.
    EXPECT_EQ(counting.feet, 10);
    EXPECT_EQ(hero.character->GroundedFootCount(), 3);
}

} // namespace
