// The animation-driven physics walk with an animator: the walk's speed picks the animation,
// and the state's root motion, applied through the root animation matcher, moves the body.
#include <gtest/gtest.h>

#include "framework/animation/rovant_animation_bridge_2d.hpp"
#include "framework/animation/rovant_root_animation_matcher.hpp"
#include "framework/movements/ground/ground_movement_rovant_animation_driven.hpp"
#include "support/animated_character.hpp"

namespace {

using Kinetra::MovementVariable;

// Adds nothing to the shared fixture; the class only gives these tests their own suite name.
class AnimationDrivenWalk : public TestSupport::AnimatedCharacterTest {};

TEST_F(AnimationDrivenWalk, TheWalkStatesRootMotionMovesTheBodyAndOnlyWhileItApplies) {
    // Only WALK carries root motion, 3 units a second along x. The controller is written before
    // the sprite is added, since that is when "anim/driven" is loaded.
    TestSupport::WriteAssetFile(root_ / "anim/driven.controller.json", R"({
  "atlas": "anim/atlas", "defaultState": "IDLE",
  "states": [{"name": "IDLE", "clip": "idle"}, {"name": "WALK", "clip": "walk", "rootMotion": [3, 0]}]
})");
    TestSupport::TestCharacter hero = MakeHero(10);
    auto& walk = hero.object->AddComponent<Kinetra::GroundMovement>();
    walk.movementType = "GroundMovement_RovantAnimationDriven";
    walk.movementData = {MovementVariable(5.0f), MovementVariable(false), MovementVariable(0.0f), MovementVariable(0.5f),
                         MovementVariable(2.0f), MovementVariable(40.0f), MovementVariable(8.0f), MovementVariable(false)};
    Host::Animator& animator = AddAnimatedSprite(*hero.object, "anim/driven");
    // The bridge and the matcher sit on the animator's own object, not looked up through the hero.
    animator.GameObject().AddComponent<Kinetra::RovantAnimationBridge_2D>();
    animator.GameObject().AddComponent<Kinetra::RovantRootAnimationMatcher>();
    scene.Step(10);

    hero.input->horizontal = 1;
    const float x0 = hero.object->Transform().Position().x;
    scene.RunFor(1.0f);
    EXPECT_EQ(animator.CurrentStateName(), "WALK");
    EXPECT_GT(hero.character->Velocity().x, 7); // the walk's own speed feeds the animation only
    // Root motion is still off, so a whole second of walking must leave x exactly where it was,
    // though the velocity is above 7.
    EXPECT_FLOAT_EQ(hero.object->Transform().Position().x, x0);

    animator.applyRootMotion = true;
    scene.RunFor(1.0f);
    // One second at 3 units a second. Had the walk's own speed been applied as well, the body
    // would be more than 7 further on.
    EXPECT_NEAR(hero.object->Transform().Position().x, x0 + 3, 0.1f);
}

} // namespace
