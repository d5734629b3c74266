// Facers: the sprite below a character turns to the side it faces, keeps its depth by z layer,
// swaps left and right art, or stays upright while the character turns.
#include <gtest/gtest.h>

#include "framework/animation/dont_rotate_sprite.hpp"
#include "framework/animation/engra_sprite_depth_handler.hpp"
#include "framework/animation/engra_sprite_direction_facer.hpp"
#include "framework/animation/left_right_animator_override_direction_facer.hpp"
#include "framework/animation/rovant_animation_bridge_2d.hpp"
#include "host/core/log.hpp"
#include "support/animated_character.hpp"

namespace {

using TestSupport::AnimatedCharacterTest;

// One walk and the facer's two switches, with the sprite's x scale and x position expected after
// it. The sprite starts at scale 2 and offset 0.25.
struct FacerCase {
    const char* what;
    bool flipLeftAndRight;
    bool flipSpriteOffset;
    float walk;    // input of the walk
    float scaleX;  // expected local x scale
    float offsetX; // expected local x position (0.25 at start)
};
// Lets gtest print the case's text when it fails.
void PrintTo(const FacerCase& c, std::ostream* os) {
    *os << c.what;
}

class SpriteFacer : public AnimatedCharacterTest, public testing::WithParamInterface<FacerCase> {};

// The scale is 2 times the side walked to, negated once more by `flipLeftAndRight`: walking left
// with it gives 2 * -1 * -1 = 2. The offset takes the same sign only with `flipSpriteOffset`, so
// the last case, walking right with both switches, ends at -2 and -0.25.
TEST_P(SpriteFacer, MirrorsTheSpriteToTheSideTheCharacterFaces) {
    const FacerCase& c = GetParam();
    auto hero = MakeHero();
    auto& animator = AddAnimatedSprite(*hero.object);
    Host::Transform& sprite = animator.Transform();
    sprite.LocalPosition({0.25f, 0.1f, 0});
    // Uneven scales other than 1 show that the facer changes the sign of x alone, keeping its size
    // and leaving y as it was.
    sprite.LocalScale({2, 3, 1});
    auto& facer = animator.GameObject().AddComponent<Kinetra::EngraSpriteDirectionFacer>();
    facer.flipLeftAndRight = c.flipLeftAndRight;
    facer.flipSpriteOffset = c.flipSpriteOffset;
    hero.input->horizontal = c.walk;
    scene.Step(5);
    EXPECT_FLOAT_EQ(sprite.LocalScale().x, c.scaleX);
    EXPECT_FLOAT_EQ(sprite.LocalScale().y, 3);
    EXPECT_FLOAT_EQ(sprite.LocalPosition().x, c.offsetX);
    EXPECT_FLOAT_EQ(sprite.LocalPosition().y, 0.1f);
    // The animator's XScale must carry the same sign as the transform, since other tests here read
    // the side from it.
    EXPECT_EQ(animator.XScale() < 0, c.scaleX < 0);
}

// gtest does not accept spaces in test names, so the texts pass through CaseName.
INSTANTIATE_TEST_SUITE_P(
    Table, SpriteFacer,
    testing::Values(FacerCase{"right", false, false, 1, 2, 0.25f},
                    FacerCase{"left", false, false, -1, -2, 0.25f},
                    FacerCase{"left with the offset", false, true, -1, -2, -0.25f},
                    FacerCase{"right with the offset", false, true, 1, 2, 0.25f},
                    FacerCase{"left for art drawn facing left", true, false, -1, 2, 0.25f},
                    FacerCase{"right for art drawn facing left", true, true, 1, -2, -0.25f}),
    [](const auto& info) { return TestSupport::CaseName(info.param.what); });

class Facers : public AnimatedCharacterTest {};

TEST_F(Facers, TheSpriteTurnsWhenTheCharacterTurnsAndStaysTurnedWhenItStops) {
    auto hero = MakeHero(10);
    auto& animator = AddAnimatedSprite(*hero.object);
    animator.GameObject().AddComponent<Kinetra::EngraSpriteDirectionFacer>();
    hero.input->horizontal = 1;
    scene.Step(5);
    EXPECT_GT(animator.XScale(), 0);
    hero.input->horizontal = -1;
    // A single step is allowed: the facer must see the new side in the same frame, after the
    // character has turned, not one frame late.
    scene.Step();
    EXPECT_LT(animator.XScale(), 0) << "turned in the frame the character turned";
    // With no input there is no new side, so the sprite keeps the last one.
    hero.input->horizontal = 0;
    scene.Step(5);
    EXPECT_LT(animator.XScale(), 0);
}

// The sprite is first turned right, then the character is made to face left during the pause. The
// sprite may follow only once the pause is over.
TEST_F(Facers, WhileTheFrameworkIsPausedTheSpriteDoesNotTurn) {
    auto hero = MakeHero(10);
    auto& animator = AddAnimatedSprite(*hero.object);
    animator.GameObject().AddComponent<Kinetra::EngraSpriteDirectionFacer>();
    hero.input->horizontal = 1;
    scene.Step(5);
    Kinetra::TimeManager::Instance()->Pause(false);
    hero.character->SetVelocityX(-5); // the character now faces left
    // Proves that the character really has turned; otherwise a sprite still facing right would say
    // nothing about the pause.
    ASSERT_EQ(hero.character->LastFacedDirection(), -1);
    scene.Step(3);
    EXPECT_GT(animator.XScale(), 0);
    Kinetra::TimeManager::Instance()->UnPause(false);
    hero.input->horizontal = -1;
    scene.Step();
    EXPECT_LT(animator.XScale(), 0);
}

// The order is the layer times `multipler` plus an offset fixed at the start. Order 7 on layer 1
// gives 7 - 1 * 10 = -3, so layer 3 gives 30 - 3 = 27 and layer 0 gives -3.
TEST_F(Facers, TheDepthHandlerKeepsTheSortingOrderByZLayer) {
    auto hero = MakeHero();
    auto& animator = AddAnimatedSprite(*hero.object);
    auto* renderer = animator.GetComponent<Host::SpriteRenderer>();
    renderer->sortingOrder = 7;
    hero.character->ZLayer(1);
    auto& depth = animator.GameObject().AddComponent<Kinetra::EngraSpriteDepthHandler>();
    // The order, the layer and this factor are all set before the first step, because the offset
    // is worked out from them.
    depth.multipler = 10;
    scene.Step();
    EXPECT_EQ(renderer->sortingOrder, 7); // offset -3 beyond layer 1
    hero.character->ZLayer(3);
    scene.Step();
    EXPECT_EQ(renderer->sortingOrder, 27);
    hero.character->ZLayer(0);
    scene.Step();
    EXPECT_EQ(renderer->sortingOrder, -3);
}

// Facing left swaps in a second controller and facing right brings the first one back. The swap
// must not disturb the state being played, or the walk would drop to the default state at each
// turn.
TEST_F(Facers, TheLeftRightFacerSwapsSetsAndTheBridgeKeepsItsState) {
    auto hero = MakeHero(10);
    auto& animator = AddAnimatedSprite(*hero.object);
    animator.Transform().LocalPosition({0.25f, 0, 0});
    auto& facer = animator.GameObject().AddComponent<Kinetra::LeftRightAnimatorOverrideDirectionFacer>();
    auto left = Host::AnimatorController::Load("anim/hero_left");
    facer.controller = left;
    facer.flipSpriteOffset = true;
    // The facer finds the animator and the bridge on its own object or below it.
    auto& bridge = animator.GameObject().AddComponent<Kinetra::RovantAnimationBridge_2D>();
    hero.input->horizontal = 1;
    scene.Step(6);
    // Kept to check at the end that the very same controller returns.
    auto own = animator.Controller();
    // If both sides shared one controller, the checks on the swap would pass without any swap.
    ASSERT_NE(own, left);
    EXPECT_EQ(animator.CurrentStateName(), "WALK");
    hero.input->horizontal = -1;
    scene.Step();
    EXPECT_EQ(animator.Controller(), left);
    EXPECT_EQ(animator.CurrentStateName(), "WALK");
    EXPECT_EQ(bridge.State(), Kinetra::AnimationState::WALK);
    // The state name is the same in both sets, so only the sprite's name shows that the art comes
    // from the left one.
    EXPECT_EQ(SpriteShown(animator).substr(0, 4), "left");
    // The offset is mirrored even though the scale is not: the two are handled apart.
    EXPECT_FLOAT_EQ(animator.Transform().LocalPosition().x, -0.25f);
    EXPECT_GT(animator.XScale(), 0) << "the art is drawn for each side; nothing is mirrored";
    hero.input->horizontal = 1;
    scene.Step();
    EXPECT_EQ(animator.Controller(), own);
    EXPECT_FLOAT_EQ(animator.Transform().LocalPosition().x, 0.25f);
}

// A sprite that turned with its body by 30 degrees would carry its 0.5 offset along, ending about
// 0.25 to the side and 0.43 up. Kept upright, it stays straight above the body by the full 0.5.
TEST_F(Facers, DontRotateSpriteKeepsTheSpriteUprightAndItsOffsetInTheWorld) {
    auto hero = MakeHero(10);
    auto& animator = AddAnimatedSprite(*hero.object);
    animator.Transform().LocalPosition({0, 0.5f, 0});
    animator.GameObject().AddComponent<Kinetra::DontRotateSprite>();
    // Lets the component start while the body is still level.
    scene.Step();
    hero.character->Enabled(false);        // holds the body where the test turns it
    hero.object->Transform().Rotation(30); // as on a slope
    scene.Step();
    // Makes sure the turn survived the step; on a level body the checks below would hold without
    // the component.
    ASSERT_NEAR(hero.object->Transform().Rotation(), 30, 1e-3);
    const Host::Vector3 body = hero.object->Transform().Position();
    const Host::Vector3 sprite = animator.Transform().Position();
    EXPECT_NEAR(animator.Transform().Rotation(), 0, 1e-3);
    EXPECT_NEAR(sprite.x - body.x, 0, 1e-4);
    EXPECT_NEAR(sprite.y - body.y, 0.5f, 1e-4);
}

// Each facer is put on a lone object with no character to find, and must report that as an error.
TEST_F(Facers, MissingReferencesAreReported) {
    struct Case {
        void (*add)(Host::GameObject&);
        const char* error;
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Case. The
    // texts are looked up in the log as they stand and must change together with the components'
    // messages.
    const Case cases[] = {
        {[](Host::GameObject& o) { o.AddComponent<Kinetra::EngraSpriteDirectionFacer>(); },
         "EngraSpriteDirectionFacer can't find the animatable reference"},
        {[](Host::GameObject& o) { o.AddComponent<Kinetra::EngraSpriteDepthHandler>(); },
         "Depth Handler facer can't find the animatable reference"},
        {[](Host::GameObject& o) { o.AddComponent<Kinetra::DontRotateSprite>(); },
         "Don't rotate sprite script couldn't find cahracter reference"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps an error logged by an earlier one from satisfying a
        // later check.
        Host::LogCapture log;
        auto& o = scene.Create("Loose");
        c.add(o);
        scene.Step(2);
        EXPECT_TRUE(log.Contains(Host::LogLevel::Error, c.error)) << c.error;
    }
}

} // namespace
