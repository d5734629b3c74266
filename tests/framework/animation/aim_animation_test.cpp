// Following the aim: the sprite facer that mirrors by the aim direction and the state-machine
// bridge that plays "_UP", "_DOWN", "_RIGHT" and "_LEFT" forms of a state.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "framework/animation/engra_sprite_aim_direction_facer.hpp"
#include "framework/animation/rovant_animation_bridge_2d_with_modifiers.hpp"
#include "framework/combat/projectile_aimer.hpp"
#include "host/core/log.hpp"
#include "support/animated_character.hpp"

namespace {

using Kinetra::AnimationState;
using Kinetra::ProjectileAimingTypes;
using Bridge = Kinetra::RovantAnimationBridge_2DWithModifiers;

// Gives the tests a controller in which IDLE has up and down forms and WALK has right and left
// ones, so the animator's state name alone tells which form was chosen.
class AimAnimation : public TestSupport::AnimatedCharacterTest {
protected:
    // The file must exist before a test passes "anim/aim" to AddAnimatedSprite, so it is written
    // during construction, ahead of every test body.
    AimAnimation() {
        TestSupport::WriteAssetFile(root_ / "anim/aim.controller.json", R"({
  "atlas": "anim/atlas", "defaultState": "IDLE",
  "states": [
    {"name": "IDLE", "clip": "idle"}, {"name": "IDLE_UP", "clip": "jump"}, {"name": "IDLE_DOWN", "clip": "fall"},
    {"name": "WALK", "clip": "walk"}, {"name": "WALK_RIGHT", "clip": "walk"}, {"name": "WALK_LEFT", "clip": "left_walk"}
  ]
})");
    }
    // Turns the hero to `facing` and stops.
    void Face(int facing) {
        // The steps with input let the character turn; the steps without it bring it to rest, and
        // the side it faces has to outlast the input.
        hero.input->horizontal = static_cast<float>(facing);
        scene.Step(2);
        hero.input->horizontal = 0;
        scene.Step(2);
    }
    // Each test assigns this from MakeHero before it calls Face, which reads `hero.input`.
    TestSupport::TestCharacter hero;
};

// ---------------------------------------------------------------- the facer

struct FacerCase {
    const char* name;
    int facing;
    Host::Vector2 angle; // the aimer's ANGLED direction facing right
    float scaleX;        // of the sprite afterwards (it starts at 1)
};

// gtest finds this by argument lookup and prints the case's name in a failure instead of its raw
// bytes.
void PrintTo(const FacerCase& c, std::ostream* os) {
    *os << c.name;
}

class AimFacer : public AimAnimation, public ::testing::WithParamInterface<FacerCase> {};

// The side aimed at is the facing times the x of `angle`. Facing left with {1, 0} gives -1 and
// mirrors the sprite; facing left with {-1, 1} gives 1 and leaves it as it was.
TEST_P(AimFacer, TheSpriteFacesWhereTheCharacterAims) {
    const FacerCase& c = GetParam();
    hero = MakeHero();
    auto& aimer = hero.object->AddComponent<Kinetra::ProjectileAimer>();
    aimer.aimType = ProjectileAimingTypes::ANGLED;
    aimer.angle = c.angle;
    Host::Animator& animator = AddAnimatedSprite(*hero.object, "anim/aim");
    auto& facer = animator.GameObject().AddComponent<Kinetra::EngraSpriteAimDirectionFacer>();
    facer.flipSpriteOffset = true;
    // The offset must not be zero, or the last check could not tell a mirrored position from an
    // untouched one.
    animator.Transform().LocalPosition({0.25f, 0, 0});
    scene.Step(2);
    Face(c.facing);
    EXPECT_FLOAT_EQ(animator.Transform().LocalScale().x, c.scaleX);
    EXPECT_FLOAT_EQ(animator.Transform().LocalPosition().x, 0.25f * c.scaleX) << "the offset mirrors with it";
}

// The last row aims at {0, 1}, which has no side: the scale stays at its starting 1 although the
// hero has turned left.
INSTANTIATE_TEST_SUITE_P(
    Table, AimFacer,
    ::testing::Values(FacerCase{"AimingAheadFacingLeft", -1, {1, 0}, -1},
                      FacerCase{"AimingBackFacingRight", 1, {-1, 0}, -1},
                      FacerCase{"AimingBackFacingLeft", -1, {-1, 1}, 1},
                      FacerCase{"StraightUpKeepsTheSide", -1, {0, 1}, 1}));

// Turning left would show a facer that falls back to the character's facing; the scale has to stay
// at 1 instead.
TEST_F(AimAnimation, AFacerWithoutAnAimerWarnsAndLeavesTheSprite) {
    // Opened before the components exist, so a warning logged while they start is caught.
    Host::LogCapture log;
    hero = MakeHero();
    Host::Animator& animator = AddAnimatedSprite(*hero.object, "anim/aim");
    animator.GameObject().AddComponent<Kinetra::EngraSpriteAimDirectionFacer>();
    scene.Step(2);
    Face(-1);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "EngraSpriteAimDirectionFacer can't find the ProjectileAimer"));
    EXPECT_FLOAT_EQ(animator.Transform().LocalScale().x, 1);
}

// ---------------------------------------------------------------- the bridge

TEST(AimClass, SplitsAtAThirdUpAndDown) {
    struct Row {
        float y;
        int cls;
    };
    // The bounds belong to the outer classes: 0.33 already counts as up and 0.329 is still level,
    // and the same holds mirrored below zero.
    for (const Row& r : {Row{1, 1}, Row{0.33f, 1}, Row{0.329f, 0}, Row{0, 0}, Row{-0.329f, 0}, Row{-0.33f, -1},
                         Row{-1, -1}})
        EXPECT_EQ(Bridge::AimClass(r.y), r.cls) << r.y;
}

// Vertical input changes only the aim here, so the bridge has to notice a new aim class by itself,
// without a change of the character's state to prompt it.
TEST_F(AimAnimation, TheBridgeSwitchesFormsAsTheAimClassChangesWhileTheStateStays) {
    hero = MakeHero();
    auto& aimer = hero.object->AddComponent<Kinetra::ProjectileAimer>();
    aimer.aimType = ProjectileAimingTypes::EIGHT_WAY;
    aimer.canAimWhenCrouched = true;
    Host::Animator& animator = AddAnimatedSprite(*hero.object, "anim/aim");
    auto& bridge = hero.object->AddComponent<Bridge>();
    bridge.statesWithAimUpModifer = {AnimationState::IDLE};
    bridge.statesWithAimDownModifer = {AnimationState::IDLE};
    bridge.statesWithLeftRightModifer = {AnimationState::WALK};
    scene.Step(5);
    // The forms are set up for IDLE, so the rows below mean something only if the character has
    // settled in that state.
    ASSERT_EQ(hero.character->AnimationState(), AnimationState::IDLE);

    struct Row {
        float vertical;
        const char* shown;
    };
    // The third row goes back to the plain name when the aim is level, and the fourth shows that
    // the up form can be entered again from there.
    for (const Row& r : {Row{1, "IDLE_UP"}, Row{-1, "IDLE_DOWN"}, Row{0, "IDLE"}, Row{1, "IDLE_UP"}}) {
        hero.input->vertical = r.vertical;
        scene.Step(4);
        EXPECT_EQ(animator.CurrentStateName(), r.shown) << r.vertical;
        EXPECT_EQ(hero.character->AnimationState(), AnimationState::IDLE);
    }
    hero.input->vertical = 0;
    hero.input->horizontal = 1;
    scene.Step(4);
    EXPECT_EQ(animator.CurrentStateName(), "WALK_RIGHT");
    hero.input->horizontal = 0; // the side is taken when the state changes
    // The pause between the walks is there so that WALK is entered anew. Turning straight from 1
    // to -1 could stay in WALK and keep the right form.
    scene.Step(4);
    hero.input->horizontal = -1;
    scene.Step(4);
    EXPECT_EQ(animator.CurrentStateName(), "WALK_LEFT");
    // The bridge's own record has to agree with what the animator shows, suffix included.
    EXPECT_EQ(bridge.Played(), "WALK_LEFT");
}

// IDLE is listed for the up form, but with no aimer on the hero there is no direction to choose it
// by, so the bridge must fall back to the plain name.
TEST_F(AimAnimation, AimModifiersWithoutAnAimerWarnAndPlayThePlainName) {
    Host::LogCapture log;
    hero = MakeHero();
    Host::Animator& animator = AddAnimatedSprite(*hero.object, "anim/aim");
    auto& bridge = hero.object->AddComponent<Bridge>();
    bridge.statesWithAimUpModifer = {AnimationState::IDLE};
    scene.Step(3);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "Can't use UP or DOWN modifiers as no aimer could be found"));
    // The short walk makes the character leave IDLE and come back to it while `vertical` stays at
    // 1. A bridge that took the input for an aim would end in IDLE_UP.
    hero.input->vertical = 1;
    hero.input->horizontal = 1;
    scene.Step(3);
    hero.input->horizontal = 0;
    scene.Step(4);
    EXPECT_EQ(animator.CurrentStateName(), "IDLE");
}

} // namespace
