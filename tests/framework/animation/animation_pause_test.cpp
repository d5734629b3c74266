// The framework pause freezes animation: the bridge's animator and the pauser's animators stand
// still, the bridge holds its queue, and both let go of the clock cleanly.
#include <gtest/gtest.h>

#include "framework/animation/animation_pauser.hpp"
#include "framework/animation/rovant_animation_bridge_2d.hpp"
#include "host/anim/sprite_animator.hpp"
#include "support/animated_character.hpp"

namespace {

using Kinetra::AnimationState;
using Kinetra::TimeManager;

class AnimationPause : public TestSupport::AnimatedCharacterTest {};

// Covers one pause from start to end: the animator stops at once, a state reported meanwhile stays
// in the queue, and the first step after the unpause plays it.
TEST_F(AnimationPause, TheBridgeFreezesItsAnimatorAndHoldsItsQueueWhilePaused) {
    auto hero = MakeHero();
    auto& animator = AddAnimatedSprite(*hero.object);
    auto& bridge = hero.object->AddComponent<Kinetra::RovantAnimationBridge_2D>();
    hero.input->horizontal = 1;
    scene.Step(6);
    ASSERT_EQ(animator.CurrentStateName(), "WALK");

    TimeManager::Instance()->Pause(false);
    // Checked without a step in between, so the bridge has to react to the pause itself and not at
    // its next update.
    EXPECT_FALSE(animator.Enabled());
    const float time = animator.NormalizedTime();
    // Reports a change from WALK to FALL by hand, so that there is something to queue during the
    // pause.
    hero.character->OnChangeAnimationState(AnimationState::FALL, AnimationState::WALK, 0);
    scene.Step(10);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), time);
    EXPECT_EQ(animator.CurrentStateName(), "WALK") << "a queued state waits for the unpause";
    EXPECT_EQ(bridge.QueuedStateCount(), 1);

    TimeManager::Instance()->UnPause(false);
    EXPECT_TRUE(animator.Enabled());
    scene.Step();
    EXPECT_EQ(animator.CurrentStateName(), "FALL");
    // FALL was entered in the step before; this one shows that its time runs again.
    scene.Step();
    EXPECT_GT(animator.NormalizedTime(), 0);
}

// The bridge and the pauser both act on this animator, so neither may switch on what was already
// off when the pause began.
TEST_F(AnimationPause, TheUnpauseLeavesAnAnimatorSwitchedOffElsewhereOff) {
    auto hero = MakeHero();
    auto& animator = AddAnimatedSprite(*hero.object);
    hero.object->AddComponent<Kinetra::RovantAnimationBridge_2D>();
    animator.GameObject().AddComponent<Kinetra::AnimationPauser>();
    scene.Step();
    animator.Enabled(false);
    TimeManager::Instance()->Pause(false);
    TimeManager::Instance()->UnPause(false);
    EXPECT_FALSE(animator.Enabled());
}

// The two animators keep separate clocks, so both times are compared. They are read after the
// pause begins and must match exactly ten steps later.
TEST_F(AnimationPause, ThePauserFreezesBothKindsOfAnimatorOnItsObject) {
    auto& obj = scene.Create("Coin");
    obj.AddComponent<Host::SpriteRenderer>();
    auto& animator = obj.AddComponent<Host::Animator>();
    animator.controller = Host::AnimatorController::Load("anim/hero");
    auto& clips = obj.AddComponent<Host::SpriteAnimator>();
    clips.atlas = "anim/atlas";
    clips.defaultClip = "walk";
    obj.AddComponent<Kinetra::AnimationPauser>();
    scene.Step(3);
    TimeManager::Instance()->Pause(false);
    const float time = animator.NormalizedTime(), clipTime = clips.ClipTime();
    scene.Step(10);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), time);
    EXPECT_FLOAT_EQ(clips.ClipTime(), clipTime);
    TimeManager::Instance()->UnPause(false);
    scene.Step(2);
    EXPECT_GT(animator.NormalizedTime(), time);
    EXPECT_GT(clips.ClipTime(), clipTime);
}

// The pause begins before the pauser exists, so no change of the clock can tell it. It has to look
// at the clock's state when it starts, and still let go at the unpause.
TEST_F(AnimationPause, StartingWhilePausedStartsFrozen) {
    TimeManager::Instance()->Pause(false);
    auto& obj = scene.Create("Coin");
    obj.AddComponent<Host::SpriteRenderer>();
    auto& animator = obj.AddComponent<Host::Animator>();
    animator.controller = Host::AnimatorController::Load("anim/hero");
    obj.AddComponent<Kinetra::AnimationPauser>();
    scene.Step();
    EXPECT_FALSE(animator.Enabled());
    TimeManager::Instance()->UnPause(false);
    EXPECT_TRUE(animator.Enabled());
}

// Bridge and pauser have to let go of the clock when destroyed. Asking for it in a way that
// creates one when missing would leave a new TimeManager behind.
TEST_F(AnimationPause, DestroyedAfterTheClockTheyMakeNoNewClock) {
    auto hero = MakeHero();
    auto& animator = AddAnimatedSprite(*hero.object);
    hero.object->AddComponent<Kinetra::RovantAnimationBridge_2D>();
    animator.GameObject().AddComponent<Kinetra::AnimationPauser>();
    scene.Step();
    auto* clockObject = Engine().Find("TimeManager");
    // Without a clock to begin with, the null checks at the end would prove nothing.
    ASSERT_NE(clockObject, nullptr);
    // As when a scene is torn down: the clock goes first, in the same pass.
    Engine().Destroy(*clockObject);
    // Takes the bridge on the hero and the pauser on the sprite below it along, after the clock.
    Engine().Destroy(*hero.object);
    scene.Step();
    // SafeInstance can answer null, which suits a check that must not make a clock itself; the
    // search by name also finds one left in the scene.
    EXPECT_EQ(TimeManager::SafeInstance(), nullptr);
    EXPECT_EQ(Engine().Find("TimeManager"), nullptr);
}

} // namespace
