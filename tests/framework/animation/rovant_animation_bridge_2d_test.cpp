// The state-machine bridge: the states a real character shows reach the animator by name, one
// queued state per frame, with priorities, override sets, a bounded wait and a capped queue.
#include "framework/animation/rovant_animation_bridge_2d.hpp"

#include <gtest/gtest.h>

#include "framework/animation/animation_state_extensions.hpp"
#include "host/core/log.hpp"
#include "support/animated_character.hpp"

namespace {

using Kinetra::AnimationState;
using Kinetra::RovantAnimationBridge_2D;

// Runs a real character with the bridge attached. Build has to come first in a test that uses the
// hero, since the pointers below are null until then.
class Bridge2D : public TestSupport::AnimatedCharacterTest {
protected:
    // The hero with a sprite child animated by `controller` and the bridge on the hero.
    void Build(const std::string& controller = "anim/hero",
               std::vector<Kinetra::AnimatorControllerMapping> mappings = {}) {
        hero = MakeHero();
        animator = &AddAnimatedSprite(*hero.object, controller);
        bridge = &hero.object->AddComponent<RovantAnimationBridge_2D>();
        // Set before the first frame is stepped, so the mappings are in place when the bridge
        // starts.
        bridge->mappings = std::move(mappings);
        scene.Step(5); // start and settle on the ground
    }
    // Raises a change without moving the character, which gives a test control over the order and
    // priority of states within a single frame.
    void Raise(AnimationState state, AnimationState previous, int priority = 0) {
        hero.character->OnChangeAnimationState(state, previous, priority);
    }

    TestSupport::TestCharacter hero;
    // Both point at components that belong to objects in the scene, so the fixture never deletes
    // them.
    Host::Animator* animator = nullptr;
    RovantAnimationBridge_2D* bridge = nullptr;
};

TEST_F(Bridge2D, WalkJumpFallLandPlaysTheCharactersStatesByName) {
    Build();
    // Starts with the state already on show, so the expected list below begins with IDLE.
    std::vector<std::string> shown{animator->CurrentStateName()};
    // Keeps what the character reports, next to what the animator shows. Comparing the two lists
    // reveals a change that was lost or reordered on its way through the bridge.
    std::vector<AnimationState> raised;
    auto c = hero.character->ChangeAnimationState.Subscribe(
        [&](Host::Object*, const Kinetra::AnimationEventArgs& a) { raised.push_back(a.State); });

    hero.input->horizontal = 1;
    Record(*animator, 10, shown);
    hero.input->jump = Kinetra::ButtonState::DOWN;
    Record(*animator, 1, shown);
    hero.input->jump = Kinetra::ButtonState::NONE;
    // The direction is still held, so the landing raises WALK, and IDLE follows when it is
    // released.
    Record(*animator, 90, shown); // up, down and landed
    EXPECT_TRUE(hero.character->Grounded());
    hero.input->horizontal = 0;
    Record(*animator, 10, shown);

    // There is no IDLE at the front, because the character had settled before the subscription was
    // made.
    EXPECT_EQ(raised,
              (std::vector<AnimationState>{AnimationState::WALK, AnimationState::JUMP, AnimationState::FALL,
                                           AnimationState::WALK, AnimationState::IDLE}));
    EXPECT_EQ(shown, (std::vector<std::string>{"IDLE", "WALK", "JUMP", "FALL", "WALK", "IDLE"}));
    EXPECT_EQ(bridge->State(), AnimationState::IDLE);
    EXPECT_EQ(bridge->QueuedStateCount(), 0);
}

TEST_F(Bridge2D, ChangesOfOneFramePlayInOrderInTheFollowingFrames) {
    Build();
    std::vector<std::string> perFrame;
    // WALK, then JUMP, then back to WALK in one frame: the change back must still show.
    Raise(AnimationState::WALK, AnimationState::IDLE);
    Raise(AnimationState::JUMP, AnimationState::WALK);
    Raise(AnimationState::WALK, AnimationState::JUMP);
    // WALK is queued twice because JUMP lies between. Just a direct repeat is dropped.
    EXPECT_EQ(bridge->QueuedStateCount(), 3);
    for (int i = 0; i < 4; ++i) {
        scene.Step();
        perFrame.push_back(animator->CurrentStateName());
    }
    // One state leaves the queue per frame. The fourth frame finds it empty, so WALK stays.
    EXPECT_EQ(perFrame, (std::vector<std::string>{"WALK", "JUMP", "WALK", "WALK"}));
}

TEST_F(Bridge2D, TheSameStateRaisedTwiceInARowIsQueuedOnce) {
    Build();
    Raise(AnimationState::WALK, AnimationState::IDLE);
    hero.character->OnChangeAnimationState(); // an override change repeats the record as it stands
    EXPECT_EQ(bridge->QueuedStateCount(), 1);
}

TEST_F(Bridge2D, ALowerPriorityStateWaitsUntilTheRunningOneHasPlayedOnce) {
    Build();
    Raise(AnimationState::JUMP, AnimationState::IDLE, 5);
    scene.Step();
    ASSERT_EQ(animator->CurrentStateName(), "JUMP");
    Raise(AnimationState::FALL, AnimationState::JUMP, 0);
    // Normalized time counts plays of the clip, so 1 means that it has run through once.
    float before = animator->NormalizedTime();
    int frames = 0;
    while (animator->CurrentStateName() == "JUMP" && frames < 100) {
        // Taken before each step, so after the loop it holds JUMP's time on the last frame it was
        // shown, just before FALL replaced it.
        before = animator->NormalizedTime();
        scene.Step();
        ++frames;
    }
    EXPECT_EQ(animator->CurrentStateName(), "FALL");
    EXPECT_GE(before, 1.0f) << "FALL came before JUMP had played through";
    EXPECT_GT(frames, 1);
    // ... and no later than the first frame that found JUMP through.
    EXPECT_LT(before - 1.0f, 1.0f / 60 / 0.2f + 1e-4f);
}

TEST_F(Bridge2D, AnEqualOrHigherPriorityStatePlaysAtOnce) {
    Build();
    Raise(AnimationState::JUMP, AnimationState::IDLE, 5);
    scene.Step();
    // The same priority as the running state is enough: JUMP is cut off after one frame instead of
    // playing through.
    Raise(AnimationState::FALL, AnimationState::JUMP, 5);
    scene.Step();
    EXPECT_EQ(animator->CurrentStateName(), "FALL");
}

TEST_F(Bridge2D, TheSkateboardOverrideSwitchesSetsAndKeepsTheStateAndItsTime) {
    auto skate = Host::AnimatorController::Load("anim/hero_skate");
    Build("anim/hero", {{"TorvikSkateBoard", skate}});
    // Kept so that the end of the test can check for the return of this very controller and not
    // merely one like it.
    auto own = animator->Controller();
    hero.input->horizontal = 1;
    scene.Step(9);
    ASSERT_EQ(animator->CurrentStateName(), "WALK");
    // Sprite names begin with the name of their set's clip, so the prefix tells which set is
    // drawing while the state name is the same in both.
    ASSERT_EQ(SpriteShown(*animator).substr(0, 4), "walk");

    // No frame passes between this reading and the checks after the override, so the time must
    // come out unchanged. Restarting the clip would set it back to the beginning.
    float time = animator->NormalizedTime();
    hero.character->AddAnimationOverride(std::string("TorvikSkateBoard"));
    EXPECT_EQ(animator->Controller(), skate);
    EXPECT_EQ(animator->CurrentStateName(), "WALK");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), time);
    EXPECT_EQ(SpriteShown(*animator).substr(0, 5), "skate");

    // Later changes carry the override: the jump plays in the skateboard set too.
    Jump(hero);
    scene.Step();
    EXPECT_EQ(animator->CurrentStateName(), "JUMP");
    EXPECT_EQ(animator->Controller(), skate);
    // The 0 at the end is the first picture of the jump, so a new state starts its clip from the
    // beginning, unlike a change of set.
    EXPECT_EQ(SpriteShown(*animator), "skatejump0");

    time = animator->NormalizedTime();
    hero.character->RemoveAnimationOverride("TorvikSkateBoard");
    // Removing the override restores the controller the animator had before, in the middle of the
    // jump and at the same time within it.
    EXPECT_EQ(animator->Controller(), own);
    EXPECT_EQ(animator->CurrentStateName(), "JUMP");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), time);
    EXPECT_EQ(SpriteShown(*animator).substr(0, 4), "jump");
}

TEST_F(Bridge2D, AnOverrideNameWithoutAMappingChangesNothing) {
    auto skate = Host::AnimatorController::Load("anim/hero_skate");
    Build("anim/hero", {{"TorvikSkateBoard", skate}});
    auto own = animator->Controller();
    hero.character->AddAnimationOverride(std::string("Jetpack"));
    EXPECT_EQ(animator->Controller(), own);
    hero.character->AddAnimationOverride(std::string("TorvikSkateBoard"));
    // The newest override has no mapping, so the older one that has a mapping stays in force.
    hero.character->AddAnimationOverride(std::string("Jetpack"));
    EXPECT_EQ(animator->Controller(), skate);
}

TEST_F(Bridge2D, AStateTheAnimatorLacksHoldsTheQueueForOneAnimatorUpdateOnly) {
    // This controller has no JUMP state, so the bridge asks for something the animator can't
    // enter. If it waited for JUMP to appear, FALL and everything after it would be stuck.
    Build("anim/hero_nojump");
    std::vector<std::string> shown{animator->CurrentStateName()};
    hero.input->horizontal = 1;
    Record(*animator, 10, shown);
    hero.input->jump = Kinetra::ButtonState::DOWN;
    Record(*animator, 1, shown);
    hero.input->jump = Kinetra::ButtonState::NONE;
    Record(*animator, 90, shown);
    // JUMP was played but never shown; FALL and the landing still follow.
    EXPECT_EQ(shown, (std::vector<std::string>{"IDLE", "WALK", "FALL", "WALK"}));
    EXPECT_EQ(bridge->QueuedStateCount(), 0);
}

TEST_F(Bridge2D, ABurstOfChangesKeepsTheNewestAndPlaysTheLastOneShown) {
    Build();
    const AnimationState cycle[] = {AnimationState::WALK, AnimationState::JUMP, AnimationState::FALL,
                                    AnimationState::IDLE};
    std::vector<AnimationState> raised;
    AnimationState previous = AnimationState::IDLE;
    // Neighbouring states in the cycle differ, so none of the 22 is dropped as a repeat, and the
    // cap alone limits the queue.
    for (int i = 0; i < 22; ++i) {
        AnimationState s = cycle[i % 4];
        Raise(s, previous);
        raised.push_back(s);
        previous = s;
    }
    EXPECT_EQ(bridge->QueuedStateCount(), RovantAnimationBridge_2D::kMaxQueuedStates);
    std::vector<std::string> perFrame;
    // One state is played per frame, so as many frames as the cap empty the queue.
    for (int i = 0; i < RovantAnimationBridge_2D::kMaxQueuedStates; ++i) {
        scene.Step();
        perFrame.push_back(animator->CurrentStateName());
    }
    std::vector<std::string> newest;
    // The oldest changes are the ones dropped, so what remains is the tail of the list. The number
    // raised must not be less than the cap, or this unsigned start index would wrap round.
    for (size_t i = raised.size() - RovantAnimationBridge_2D::kMaxQueuedStates; i < raised.size(); ++i)
        newest.push_back(Kinetra::AnimationStateExtensions::AsString(raised[i]));
    EXPECT_EQ(perFrame, newest);
    EXPECT_EQ(bridge->QueuedStateCount(), 0);
}

TEST_F(Bridge2D, ResetReplaysTheStateAtTheAnimatorsTime) {
    Build();
    hero.input->horizontal = 1;
    scene.Step(8);
    ASSERT_EQ(animator->CurrentStateName(), "WALK");
    // Goes past the bridge, whose record therefore still says WALK.
    animator->Play("FALL"); // something else moved the animator
    bridge->Reset();
    // No frame is stepped after Reset, so it has to play the recorded state at once and not by way
    // of the queue.
    EXPECT_EQ(animator->CurrentStateName(), "WALK");
}

TEST_F(Bridge2D, WithoutAMobItSubscribesToNothingAndSaysSo) {
    // Opened before the bridge is added, so the error it logs when it starts is caught.
    Host::LogCapture log;
    auto& obj = scene.Create("Loose");
    auto& a = AddAnimatedSprite(obj);
    obj.AddComponent<RovantAnimationBridge_2D>();
    scene.Step(3);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error,
                             "Rovant Animation Bridge (2D) unable to find Character or Enemy reference"));
    // Without a character to listen to, the bridge leaves the animator in its default state.
    EXPECT_EQ(a.CurrentStateName(), "IDLE");
}

} // namespace
