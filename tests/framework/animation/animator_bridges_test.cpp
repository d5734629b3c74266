// The state-machine bridges beyond the plain one: transition animations, the bridge that works
// through animator parameters, root motion handed to the character, and the model facer.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/animation/model_rotation_direction_facer.hpp"
#include "framework/animation/rovant_animation_bridge_2d_with_transitions.hpp"
#include "framework/animation/rovant_animation_bridge_3d.hpp"
#include "framework/animation/rovant_root_animation_matcher.hpp"
#include "host/core/log.hpp"
#include "support/animated_character.hpp"

namespace {

using Kinetra::AnimationState;

// Controllers over the test atlas: one with a landing animation that leads on to IDLE by
// itself, one moved by parameters (the states' numbers), with an override set, and one whose
// SLIDE moves 2 units a second.
void WriteControllers(const std::filesystem::path& root) {
    // FALL_TO_IDLE reuses the jump clip, and no transition leads into it, so it shows up just when
    // it is played by name. Its exit time of 1 lets the clip run through once before IDLE follows.
    TestSupport::WriteAssetFile(root / "anim/landing.controller.json", R"({
  "atlas": "anim/atlas", "defaultState": "IDLE",
  "states": [
    {"name": "IDLE", "clip": "idle"}, {"name": "WALK", "clip": "walk"}, {"name": "JUMP", "clip": "jump"},
    {"name": "FALL", "clip": "fall"}, {"name": "FALL_TO_IDLE", "clip": "jump"}
  ],
  "transitions": [{"from": "FALL_TO_IDLE", "to": "IDLE", "exitTime": 1}]
})");
    std::string byState;
    // The numbers must equal those of the AnimationState enumerators, because the bridge writes
    // the state's number into the State parameter. Spelling out std::pair in the first entry fixes
    // the type for the others.
    for (auto [name, value] : {std::pair{"IDLE", 0}, {"WALK", 100}, {"JUMP", 200}, {"FALL", 220}}) {
        if (!byState.empty()) byState += ",\n    ";
        // Each pass adds one transition from any state. For JUMP it reads: whenever State equals
        // 200, go to JUMP.
        byState += std::string(R"({"from": "any", "to": ")") + name +
                   R"(", "conditions": [{"parameter": "State", "mode": "equals", "threshold": )" +
                   std::to_string(value) + "}]}";
    }
    // The parameter names are the ones the bridges write to and the tests read back. The entries
    // without a type are read as floats.
    TestSupport::WriteAssetFile(root / "anim/params.controller.json", R"({
  "atlas": "anim/atlas", "defaultState": "IDLE",
  "states": [
    {"name": "IDLE", "clip": "idle"}, {"name": "WALK", "clip": "walk"}, {"name": "JUMP", "clip": "jump"},
    {"name": "FALL", "clip": "fall"}
  ],
  "parameters": [
    {"name": "State", "type": "int"}, {"name": "PreviousState", "type": "int"}, {"name": "HasPlayed", "type": "bool"},
    {"name": "VelocityX"}, {"name": "VelocityY"}, {"name": "FacingDirection", "type": "int"}, {"name": "SlopeRotation"}
  ],
  "transitions": [
    )" + byState + R"(
  ]
})");
    // The set swaps one clip and keeps the states and parameters of the controller it names, so
    // WALK stays WALK but shows skate_walk.
    TestSupport::WriteAssetFile(root / "anim/params_skate.overrides.json",
                                R"({"controller": "anim/params", "clips": {"walk": "skate_walk"}})");
    TestSupport::WriteAssetFile(root / "anim/slide.controller.json", R"({
  "atlas": "anim/atlas", "defaultState": "IDLE",
  "states": [{"name": "IDLE", "clip": "idle"}, {"name": "SLIDE", "clip": "walk", "rootMotion": [2, 0]}]
})");
}

// Gives each test the controllers above. The base class is constructed first, so root_ is ready
// when the constructor writes the files, and they are there before a test loads one.
class Bridges : public TestSupport::AnimatedCharacterTest {
protected:
    Bridges() { WriteControllers(root_); }
    // Calls the character's change notification directly, so a test picks the states, their order
    // and their priority without having to move the character into them.
    void Raise(AnimationState state, AnimationState previous, int priority = 0) {
        hero.character->OnChangeAnimationState(state, previous, priority);
    }
    TestSupport::TestCharacter hero;
};

// ---------------------------------------------------------------- transitions

TEST_F(Bridges, AMappedChangePlaysItsTransitionWhichLeadsOnByItself) {
    hero = MakeHero();
    Host::Animator& animator = AddAnimatedSprite(*hero.object, "anim/landing");
    auto& bridge = hero.object->AddComponent<Kinetra::RovantAnimationBridge_2DWithTransitions>();
    // With this pair listed, a change from FALL to IDLE plays FALL_TO_IDLE in place of IDLE.
    bridge.transitions = {{AnimationState::FALL, AnimationState::IDLE}};
    scene.Step(5);

    Raise(AnimationState::FALL, AnimationState::JUMP);
    Raise(AnimationState::FALL, AnimationState::JUMP); // the same name is not queued twice
    EXPECT_EQ(bridge.QueuedNameCount(), 1);
    Raise(AnimationState::IDLE, AnimationState::FALL);
    std::vector<std::string> shown;
    // At 60 frames a second this is half a second, enough for the 0.2 s landing clip to end and
    // for IDLE to follow.
    Record(animator, 30, shown);
    EXPECT_EQ(shown, (std::vector<std::string>{"FALL", "FALL_TO_IDLE", "IDLE"}));
    // The controller went on to IDLE by its own transition, so the bridge still names the last
    // animation it played itself.
    EXPECT_EQ(bridge.Played(), "FALL_TO_IDLE");

    Raise(AnimationState::WALK, AnimationState::IDLE); // no mapping: the state's own name
    scene.Step(2);
    EXPECT_EQ(bridge.Played(), "WALK");
    EXPECT_EQ(animator.CurrentStateName(), "WALK");
}

TEST_F(Bridges, ALowerPriorityNameWaitsOnlyForAOneShotToFinish) {
    hero = MakeHero();
    Host::Animator& animator = AddAnimatedSprite(*hero.object, "anim/landing");
    auto& bridge = hero.object->AddComponent<Kinetra::RovantAnimationBridge_2DWithTransitions>();
    scene.Step(5);

    Raise(AnimationState::JUMP, AnimationState::IDLE, 5); // a one-shot of 0.2 s
    scene.Step(2);
    Raise(AnimationState::FALL, AnimationState::JUMP, 0);
    // Five frames, about 0.08 s, have now passed since JUMP was raised, so its 0.2 s clip is still
    // running and FALL has to wait.
    scene.Step(3);
    EXPECT_EQ(animator.CurrentStateName(), "JUMP");
    // Another 0.2 s takes JUMP past its end, which releases the waiting FALL.
    scene.RunFor(0.2f);
    EXPECT_EQ(animator.CurrentStateName(), "FALL");

    // WALK has the higher priority again, but a loop has no end to wait for. If it held IDLE back,
    // IDLE would never be shown.
    Raise(AnimationState::WALK, AnimationState::FALL, 5); // a looping animation holds nothing back
    scene.Step(2);
    Raise(AnimationState::IDLE, AnimationState::WALK, 0);
    scene.Step(2);
    EXPECT_EQ(animator.CurrentStateName(), "IDLE");
    EXPECT_EQ(bridge.Priority(), 0);
}

// ---------------------------------------------------------------- parameters

TEST_F(Bridges, TheParameterBridgeSetsStateVelocityAndFacing) {
    hero = MakeHero();
    Host::Animator& animator = AddAnimatedSprite(*hero.object, "anim/params");
    auto& bridge = hero.object->AddComponent<Kinetra::RovantAnimationBridge_3DExtraParams>();
    // The key is the override name that the character reports, and the controller is the set to
    // use while that override is active.
    bridge.mappings = {{"Skate", Host::AnimatorController::Load("anim/params_skate")}};
    scene.Step(5);

    hero.input->horizontal = 1;
    scene.Step(3);
    // The state arrives as a number: 100 is WALK, and the previous 0 is IDLE. The controller's own
    // transition on State then enters WALK.
    EXPECT_EQ(animator.GetInteger("State"), 100);
    EXPECT_EQ(animator.GetInteger("PreviousState"), 0);
    EXPECT_FALSE(animator.GetBool("HasPlayed"));
    EXPECT_EQ(animator.CurrentStateName(), "WALK");
    EXPECT_FLOAT_EQ(animator.GetFloat("VelocityX"), 5);
    EXPECT_FLOAT_EQ(animator.GetFloat("VelocityY"), 0);
    EXPECT_EQ(animator.GetInteger("FacingDirection"), 1);
    EXPECT_FLOAT_EQ(animator.GetFloat("SlopeRotation"), hero.character->SlopeActualRotation());

    // an override set is entered with the state carried over and marked as shown
    hero.character->AddAnimationOverride(std::string("Skate"));
    // No frame is stepped after the override is added, so the switch has to happen inside that
    // call.
    EXPECT_EQ(animator.Controller()->Path(), "anim/params_skate");
    // PreviousState now equals State, since the state was carried into the new set and not
    // changed.
    EXPECT_EQ(animator.GetInteger("PreviousState"), 100);
    EXPECT_EQ(animator.GetInteger("State"), 100);
    EXPECT_TRUE(animator.GetBool("HasPlayed"));
    EXPECT_EQ(animator.CurrentStateName(), "WALK");

    // a respawn goes back to the own controller and to IDLE
    hero.character->OnRespawned();
    EXPECT_EQ(animator.Controller()->Path(), "anim/params");
    EXPECT_EQ(animator.GetInteger("State"), 0);
    EXPECT_EQ(animator.CurrentStateName(), "IDLE");
    // The respawn resets the animator but not the bridge's own record, which still holds WALK
    // while the State parameter is 0.
    EXPECT_EQ(bridge.State(), AnimationState::WALK);
}

TEST_F(Bridges, EnsuringAFrameHoldsTheNextStateUntilTheCurrentOneShowed) {
    hero = MakeHero();
    Host::Animator& animator = AddAnimatedSprite(*hero.object, "anim/params");
    auto& bridge = hero.object->AddComponent<Kinetra::RovantAnimationBridge_3D>();
    // Without the hold, JUMP would overwrite the State parameter before the animator had updated,
    // and WALK would never be seen.
    bridge.ensureStatePlaysForOneFrame = true;
    scene.Step(5);

    Raise(AnimationState::WALK, AnimationState::IDLE);
    Raise(AnimationState::JUMP, AnimationState::WALK); // WALK has not shown yet: held back
    EXPECT_EQ(bridge.QueuedState(), AnimationState::JUMP);
    EXPECT_EQ(animator.GetInteger("State"), 100);
    std::vector<std::string> shown;
    Record(animator, 4, shown);
    EXPECT_EQ(shown, (std::vector<std::string>{"WALK", "JUMP"}));
    // PreviousState is WALK's number, so JUMP was entered from WALK even though both changes were
    // raised in one frame.
    EXPECT_EQ(animator.GetInteger("PreviousState"), 100);
    // NONE marks an empty queue here.
    EXPECT_EQ(bridge.QueuedState(), AnimationState::NONE);
    EXPECT_TRUE(bridge.HasPlayed());
}

TEST_F(Bridges, ABridgeWithoutAMobReportsItAndDrivesNothing) {
    // The capture is opened before the component is added, so an error raised as the bridge starts
    // is caught.
    Host::LogCapture log;
    auto& model = scene.Create("Lonely");
    auto& animator = AddAnimatedSprite(model, "anim/params");
    model.AddComponent<Kinetra::RovantAnimationBridge_3D>();
    scene.Step(3);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Rovant Animation Bridge (3D) unable to find Character or Enemy reference"));
    EXPECT_EQ(animator.CurrentStateName(), "IDLE");
}

// ---------------------------------------------------------------- root motion

TEST_F(Bridges, RootMotionMovesTheCharacterAndKeepsTheModelAtItsOrigin) {
    hero = MakeHero();
    Host::Animator& animator = AddAnimatedSprite(*hero.object, "anim/slide");
    // The matcher goes on the object that carries the animator, a child of the hero, and passes
    // the motion up to the character.
    animator.GameObject().AddComponent<Kinetra::RovantRootAnimationMatcher>();
    scene.Step(5);
    const float x0 = hero.object->Transform().Position().x;
    animator.Play("SLIDE");
    scene.RunFor(0.5f);
    EXPECT_FLOAT_EQ(hero.object->Transform().Position().x, x0); // root motion not applied: nothing moves

    animator.applyRootMotion = true;
    scene.RunFor(1.0f);
    // SLIDE moves 2 units a second, so one second gives 2 units. One frame is 2/60, about 0.033,
    // so the tolerance allows the run to be a frame longer or shorter.
    EXPECT_NEAR(hero.object->Transform().Position().x, x0 + 2, 0.05f);
    // The model stays at its parent's origin. If it kept the motion as well, it would end up 2
    // units ahead of the character.
    EXPECT_NEAR(animator.Transform().LocalPosition().x, 0, 0.05f);

    Host::LogCapture log;
    scene.Create("NoAnimator", &hero.object->Transform()).AddComponent<Kinetra::RovantRootAnimationMatcher>();
    scene.Step();
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "RovantRootAnimationMatcher couldn't find an Animator."));
}

// ---------------------------------------------------------------- model facer

TEST_F(Bridges, TheModelTurnsTowardItsFacingByWayOfTheViewer) {
    hero = MakeHero();
    auto& model = scene.Create("Model", &hero.object->Transform());
    auto& facer = model.AddComponent<Kinetra::ModelRotationDirectionFacer>();
    facer.rotationSpeed = 360; // 6 degrees a frame
    hero.input->horizontal = 1;
    // 20 frames allow 120 degrees, more than the 90 that separate facing right from facing away
    // (0) or toward the viewer (180).
    scene.Step(20);
    EXPECT_NEAR(facer.Yaw(), 90, 1e-3f);
    EXPECT_NEAR(model.Transform().LocalScale().x, 1, 1e-4f);

    hero.input->horizontal = -1;
    float before = facer.Yaw();
    float largest = 0;
    bool passedTheViewer = false;
    // From 90 to -90 by way of 180 is half a turn, which takes 30 frames at 6 degrees each, so 40
    // leaves some to spare.
    for (int i = 0; i < 40; ++i) {
        scene.Step();
        float step = std::fabs(facer.Yaw() - before);
        // The yaw wraps at 180, so a small step across it looks huge. Going from 180 to -174 gives
        // 354, and 360 - 354 is the real 6.
        if (step > 180) step = 360 - step;
        largest = std::max(largest, step);
        // The yaw may read 180 or -180 at this point, so its absolute value is compared. Steps of
        // 6 from 90 land on it exactly after 15 frames.
        if (std::fabs(std::fabs(facer.Yaw()) - 180) < 1e-3f) passedTheViewer = true;
        before = facer.Yaw();
    }
    // The largest step is the normal one, so the model never snapped round within a frame.
    EXPECT_NEAR(largest, 6, 1e-3f);
    EXPECT_TRUE(passedTheViewer);
    EXPECT_NEAR(facer.Yaw(), -90, 1e-3f);
    // Facing left also mirrors the model, with a scale of -1 on x where facing right has 1.
    EXPECT_NEAR(model.Transform().LocalScale().x, -1, 1e-4f);

    // a listed state turns it its own way: standing still, it faces away
    facer.faceBackAnimations = {AnimationState::IDLE};
    hero.input->horizontal = 0;
    // From -90 to 0 takes 15 frames at this speed.
    scene.Step(40);
    EXPECT_NEAR(facer.Yaw(), 0, 1e-3f);

    Host::LogCapture log;
    // The facer belongs on a model below the character. Put on the character's own object, it
    // reports an error.
    hero.object->AddComponent<Kinetra::ModelRotationDirectionFacer>();
    scene.Step();
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "ModelRotationDirectionFacer should not be palced on the character"));
}

} // namespace
