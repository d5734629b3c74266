/*
 * Checks how animation clips are chosen, timed and shown as sprites, for the state-based animator
 * and for the simpler clip player. A table of rules drives one shared test body: play, wait or
 * swap the controller, then compare state, normalised time and sprite. The other animator tests
 * write small JSON controllers under the scene's asset root before loading them, then let frames
 * pass so that transitions and root motion take effect. Normalised time is playing time divided by
 * clip length and is not wrapped, so 2.5 means halfway through the third pass.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/anim/animator.hpp"
#include "host/anim/sprite_animator.hpp"
#include "host/core/log.hpp"
#include "host/render/presentation_fixture.hpp"
#include "host/render/sprite_renderer.hpp"

namespace {

// One step of a case: play a state (optionally at a time), wait, change the time scale or
// switch to the override set.
struct Step {
    // value means something different for each kind: the start time for PlayAt, seconds for Wait
    // and the scale for TimeScale. Override and Default read neither state nor value.
    enum Kind { Play, PlayAt, Wait, TimeScale, Override, Default } kind;
    std::string state;
    float value = 0;
};

// One row of the table: the steps to run and what must hold after the last of them. The rule text
// also becomes the test's name and the message of a failed check.
struct Rule {
    const char* rule;
    std::vector<Step> steps;
    std::string state;  // expected current state
    float normalized;   // expected normalised time
    std::string sprite; // expected sprite shown
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Rule.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Rule& r, std::ostream* os) {
    *os << r.rule;
}

using AnimatorScene = PresentationTest::Scene;

// The scene supplies the test base class, and WithParamInterface adds GetParam to it.
class AnimatorRules : public PresentationTest::Scene, public testing::WithParamInterface<Rule> {};

// Runs the steps of a row in order on a fresh object, then checks the three results together.
// Checking the sprite as well as the state catches an animator that keeps the right time but fails
// to update the picture.
TEST_P(AnimatorRules, Hold) {
    const Rule& r = GetParam();
    auto& obj = scene_.Create("Hero");
    auto& sprite = obj.AddComponent<Host::SpriteRenderer>();
    auto& anim = obj.AddComponent<Host::Animator>();
    anim.controller = Host::AnimatorController::Load("test/hero");
    ASSERT_TRUE(anim.controller);
    // Starts the default state before the first step of the row. This frame counts towards the
    // default state's time, which is where the extra 1/30 in the first row comes from: 1/60 s of a
    // 0.5 s clip. A state started afterwards by Play begins at 0.
    scene_.Step();
    for (const Step& s : r.steps) {
        switch (s.kind) {
        case Step::Play:
            anim.Play(s.state);
            break;
        case Step::PlayAt:
            // Unlike the call without a time, this restarts the state even when it is the current
            // one.
            anim.Play(s.state, 0, s.value);
            break;
        case Step::Wait:
            scene_.RunFor(s.value);
            break;
        case Step::TimeScale:
            Engine().TimeScale(s.value);
            break;
        case Step::Override:
            // Swaps the set while a state is playing, through the method instead of the field.
            // State and normalised time must survive the swap, while the clip behind them changes.
            anim.Controller(Host::AnimatorController::Load("test/hero_skate"));
            break;
        case Step::Default:
            anim.Controller(Host::AnimatorController::Load("test/hero"));
            break;
        }
    }
    EXPECT_EQ(anim.CurrentStateName(), r.state) << r.rule;
    // RUN for 0.25 s gives 0.25 / 0.4 = 0.625, and ATTACK for 0.5 s gives 0.5 / 0.2 = 2.5. The
    // tolerance covers time added up frame by frame.
    EXPECT_NEAR(anim.NormalizedTime(), r.normalized, 1e-3) << r.rule;
    // After a swap the sprite follows from the normalised time and the new clip's length. At 0.375
    // the override's RUN is 0.1875 s in, still on its first sprite, green. Back in the default
    // set, 0.5 is 0.2 s into RUN, where its third sprite, green, begins.
    EXPECT_EQ(sprite.sprite.Name(), r.sprite) << r.rule;
}

// RUN shows blue, orange, green, half for 0.1 s each (0.4 s); in the override set it shows
// green, orange for 0.25 s each (0.5 s). ATTACK shows orange, green once. IDLE is the default.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorRules,
    testing::Values(
        Rule{"starts in the default state", {{Step::Wait, "", 0.25f}}, "IDLE", 0.5f + 1.0f / 30, "blue"},
        Rule{
            "plays a state by name", {{Step::Play, "RUN"}, {Step::Wait, "", 0.15f}}, "RUN", 0.375f, "orange"},
        Rule{"an unknown name changes nothing",
             {{Step::Play, "RUN"}, {Step::Wait, "", 0.15f}, {Step::Play, "FLY"}},
             "RUN",
             0.375f,
             "orange"},
        Rule{"playing the current state again does not restart it",
             {{Step::Play, "RUN"}, {Step::Wait, "", 0.25f}, {Step::Play, "RUN"}},
             "RUN",
             0.625f,
             "green"},
        Rule{"the normalised time keeps counting across loops",
             {{Step::Play, "RUN"}, {Step::Wait, "", 1.0f}},
             "RUN",
             2.5f,
             "green"},
        Rule{"it stands still at time scale 0",
             {{Step::Play, "RUN"}, {Step::Wait, "", 0.15f}, {Step::TimeScale, "", 0}, {Step::Wait, "", 1.0f}},
             "RUN",
             0.375f,
             "orange"},
        Rule{"a state that does not loop holds its last frame and keeps counting",
             {{Step::Play, "ATTACK"}, {Step::Wait, "", 0.5f}},
             "ATTACK",
             2.5f,
             "green"},
        Rule{"playing at a time restarts even the current state",
             {{Step::Play, "RUN"}, {Step::Wait, "", 0.25f}, {Step::PlayAt, "RUN", 0}},
             "RUN",
             0,
             "blue"},
        Rule{"an override set keeps the state and its time and swaps the clip",
             {{Step::Play, "RUN"}, {Step::Wait, "", 0.15f}, {Step::Override, ""}},
             "RUN",
             0.375f,
             "green"},
        Rule{"time in an override set runs at the new clip's length",
             {{Step::Play, "RUN"}, {Step::Override, ""}, {Step::Wait, "", 0.25f}},
             "RUN",
             0.5f,
             "orange"},
        Rule{"switching back keeps the state too",
             {{Step::Play, "RUN"}, {Step::Override, ""}, {Step::Wait, "", 0.25f}, {Step::Default, ""}},
             "RUN",
             0.5f,
             "green"}),
    [](const testing::TestParamInfo<Rule>& i) { return PresentationTest::CaseName(i.param.rule); });

TEST_F(AnimatorScene, AnimatorReportsItsFacingByXScale) {
    auto& parent = scene_.Create("Character");
    auto& obj = scene_.Create("Model", &parent.Transform());
    obj.AddComponent<Host::SpriteRenderer>();
    auto& anim = obj.AddComponent<Host::Animator>();
    obj.Transform().LocalScale({1.5f, 1, 1});
    EXPECT_FLOAT_EQ(anim.XScale(), 1.5f);
    parent.Transform().LocalScale({-1, 1, 1});
    // The scale is taken through the hierarchy: 1.5 on the model times -1 on the parent gives
    // -1.5, so turning the character also turns what its model reports.
    EXPECT_FLOAT_EQ(anim.XScale(), -1.5f);
}

TEST_F(AnimatorScene, AnimatorWithoutControllerHasNoState) {
    auto& anim = scene_.Create("Empty").AddComponent<Host::Animator>();
    EXPECT_EQ(anim.CurrentStateName(), "");
    // With no controller there is no state to find, so Play reports failure instead of starting
    // anything.
    EXPECT_FALSE(anim.Play("RUN"));
    Host::LogCapture log;
    // A controller that cannot be loaded comes back as an empty pointer, and the error names the
    // path that was asked for.
    EXPECT_FALSE(Host::AnimatorController::Load("test/missing"));
    EXPECT_TRUE(
        log.Contains(Host::LogLevel::Error, "Animator controller 'test/missing' could not be loaded"));
}

TEST_F(AnimatorScene, OverrideSetsThatComeBackToThemselvesFailWithTheirChain) {
    // Each file names the controller it is laid over, and loading follows that name. self leads
    // straight back to itself, while a and b lead to each other, so following them without a check
    // would never end.
    PresentationTest::WriteFile(root_ / "loop/self.overrides.json", R"({"controller": "loop/self"})");
    PresentationTest::WriteFile(root_ / "loop/a.overrides.json", R"({"controller": "loop/b"})");
    PresentationTest::WriteFile(root_ / "loop/b.overrides.json", R"({"controller": "loop/a"})");
    // A set over a set over the controller is fine.
    PresentationTest::WriteFile(root_ / "loop/twice.overrides.json", R"({"controller": "test/hero_skate"})");
    Host::LogCapture log;
    EXPECT_FALSE(Host::AnimatorController::Load("loop/self"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "override sets form a cycle: loop/self -> loop/self"));
    // The chain starts at the set that was asked for and ends where it repeats, which shows the
    // whole loop and not just the last link.
    EXPECT_FALSE(Host::AnimatorController::Load("loop/a"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "override sets form a cycle: loop/a -> loop/b -> loop/a"));
    EXPECT_FALSE(Host::AnimatorController::Load("loop/b")); // its part of the cycle was remembered
    EXPECT_TRUE(Host::AnimatorController::Load("loop/twice"));
}

// A controller driven by parameters: any state goes to RUN while "State" is 110, the
// one-shot ATTACK goes back to IDLE when it has played once, SLIDE moves 2 units a second.
void WriteMachine(const std::filesystem::path& root) {
    // Two of the five transitions are broken on purpose: one leads to NOWHERE, which is not among
    // the states, and one tests Undeclared, which is not among the parameters. The way from RUN to
    // IDLE has two conditions, State below 100 and HasPlayed, so that a test can meet one without
    // the other.
    PresentationTest::WriteFile(root / "test/machine.controller.json", R"({
  "atlas": "test/atlas", "defaultState": "IDLE",
  "states": [
    {"name": "IDLE", "clip": "idle"}, {"name": "RUN", "clip": "run"}, {"name": "ATTACK", "clip": "once"},
    {"name": "SLIDE", "clip": "run", "rootMotion": [2, 0]}
  ],
  "parameters": [
    {"name": "State", "type": "int", "default": 0}, {"name": "HasPlayed", "type": "bool"},
    {"name": "VelocityX", "type": "float", "default": 0.5}
  ],
  "transitions": [
    {"from": "any", "to": "RUN", "conditions": [{"parameter": "State", "mode": "equals", "threshold": 110}]},
    {"from": "ATTACK", "to": "IDLE", "exitTime": 1},
    {"from": "RUN", "to": "IDLE", "conditions": [{"parameter": "State", "mode": "less", "threshold": 100},
                                                {"parameter": "HasPlayed", "mode": "if"}]},
    {"from": "IDLE", "to": "NOWHERE", "exitTime": 1},
    {"from": "IDLE", "to": "RUN", "conditions": [{"parameter": "Undeclared", "mode": "if"}]}
  ]
})");
    // Names just the clip it replaces. States, parameters and transitions come from test/machine,
    // so parameter values have somewhere to carry over to.
    PresentationTest::WriteFile(root / "test/machine_skate.overrides.json",
                                R"({"controller": "test/machine", "clips": {"run": "alt_run"}})");
}

TEST_F(AnimatorScene, ParametersAreThoseTheControllerDeclares) {
    WriteMachine(root_);
    // Has to exist before the controller is loaded, because the warnings about the broken
    // transitions are logged during the load.
    Host::LogCapture log;
    auto& anim = scene_.Create("Hero").AddComponent<Host::Animator>();
    anim.controller = Host::AnimatorController::Load("test/machine");
    ASSERT_TRUE(anim.controller);
    EXPECT_EQ(anim.controller->Transitions().size(), 3u); // the two broken ones are skipped, with a warning
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "names a state the controller does not have"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "conditions on declared parameters"));

    EXPECT_FLOAT_EQ(anim.GetFloat("VelocityX"), 0.5f); // its default
    // The setters return whether the controller declares the parameter, so a misspelt name shows
    // up in the result.
    EXPECT_TRUE(anim.SetInteger("State", 210));
    EXPECT_EQ(anim.GetInteger("State"), 210);
    EXPECT_TRUE(anim.SetBool("HasPlayed", true));
    EXPECT_TRUE(anim.GetBool("HasPlayed"));
    EXPECT_FALSE(anim.SetFloat("Speed", 3)); // not declared: nothing changes
    EXPECT_FALSE(anim.HasParameter("Speed"));
    // Reading an undeclared parameter gives 0, and the failed SetFloat above must not have created
    // it.
    EXPECT_FLOAT_EQ(anim.GetFloat("Speed"), 0);

    anim.Controller(Host::AnimatorController::Load("test/machine_skate"));
    EXPECT_EQ(anim.GetInteger("State"), 210); // an override set keeps the values
    EXPECT_TRUE(anim.GetBool("HasPlayed"));
}

TEST_F(AnimatorScene, TransitionsFollowParametersAndExitTimes) {
    WriteMachine(root_);
    auto& obj = scene_.Create("Hero");
    auto& sprite = obj.AddComponent<Host::SpriteRenderer>();
    auto& anim = obj.AddComponent<Host::Animator>();
    anim.controller = Host::AnimatorController::Load("test/machine");
    scene_.Step();
    EXPECT_EQ(anim.CurrentStateName(), "IDLE");

    // Exactly the threshold of the "equals" condition on the any-state transition.
    anim.SetInteger("State", 110);
    scene_.Step(); // taken in the same frame's animator update
    EXPECT_EQ(anim.CurrentStateName(), "RUN");
    // The new state starts at 0 in the frame that takes the transition; that frame's time is not
    // added to it.
    EXPECT_FLOAT_EQ(anim.NormalizedTime(), 0);
    // State is still 110, so the any-state condition holds in all of these frames. If it restarted
    // RUN, the time would stay near 0 instead of reaching 0.15 / 0.4 = 0.375.
    scene_.RunFor(0.15f);
    EXPECT_EQ(anim.CurrentStateName(), "RUN");
    EXPECT_NEAR(anim.NormalizedTime(), 0.375f, 1e-3); // the any-state transition does not restart its own state
    EXPECT_EQ(sprite.sprite.Name(), "orange");

    // 0 is below 100, but HasPlayed is still false, so RUN must go on.
    anim.SetInteger("State", 0); // both conditions must hold
    scene_.Step();
    EXPECT_EQ(anim.CurrentStateName(), "RUN");
    anim.SetBool("HasPlayed", true);
    scene_.Step();
    EXPECT_EQ(anim.CurrentStateName(), "IDLE");

    anim.Play("ATTACK"); // 0.2 s long, then back to IDLE
    // 0.15 s of 0.2 s is 0.75, short of the exit time of 1. The next 0.1 s passes it. State is 0
    // by now, so the any-state transition to RUN does not interfere.
    scene_.RunFor(0.15f);
    EXPECT_EQ(anim.CurrentStateName(), "ATTACK");
    scene_.RunFor(0.1f);
    EXPECT_EQ(anim.CurrentStateName(), "IDLE");
    EXPECT_EQ(sprite.sprite.Name(), "blue");
}

TEST_F(AnimatorScene, RootMotionMovesTheObjectOnlyWhenApplied) {
    WriteMachine(root_);
    auto& parent = scene_.Create("Character");
    auto& model = scene_.Create("Model", &parent.Transform());
    model.AddComponent<Host::SpriteRenderer>();
    auto& anim = model.AddComponent<Host::Animator>();
    anim.controller = Host::AnimatorController::Load("test/machine");
    scene_.Step();
    anim.Play("SLIDE");
    scene_.RunFor(0.5f);
    // SLIDE has played for 0.5 s, but its motion is left unused until applyRootMotion is set.
    EXPECT_FLOAT_EQ(model.Transform().Position().x, 0);

    anim.applyRootMotion = true;
    scene_.RunFor(0.5f);
    // 2 units a second for 0.5 s is 1 unit. The tolerance allows for a frame more or less.
    EXPECT_NEAR(model.Transform().Position().x, 1, 0.02f);
    parent.Transform().LocalScale({-1, 1, 1}); // facing left, it slides left
    // Read after the flip, because mirroring the parent already moves the model to the other side.
    // A value from before the flip would mix that jump with the slide.
    const float x = model.Transform().Position().x;
    scene_.RunFor(0.5f);
    EXPECT_NEAR(model.Transform().Position().x, x - 1, 0.02f);
}

// Gives each test an object with a sprite renderer and a clip player set up for the one-shot clip
// "once". The scene owns both components, and the pointers are valid as long as their object
// lives.
class SpriteAnimatorTest : public PresentationTest::Scene {
protected:
    SpriteAnimatorTest() {
        auto& obj = scene_.Create("Pad");
        sprite_ = &obj.AddComponent<Host::SpriteRenderer>();
        anim_ = &obj.AddComponent<Host::SpriteAnimator>();
        // Set before the first frame, since the default clip starts in that frame.
        anim_->atlas = "test/atlas";
        anim_->defaultClip = "once";
    }
    Host::SpriteRenderer* sprite_;
    Host::SpriteAnimator* anim_;
};

TEST_F(SpriteAnimatorTest, HasClipsOfItsAtlasAndPlaysTheDefaultOnStart) {
    // Asked before any frame has run: the clip names have to be available from the atlas alone,
    // without the player having started.
    EXPECT_TRUE(anim_->HasClip("run"));
    EXPECT_FALSE(anim_->HasClip("fly"));
    scene_.Step();
    ASSERT_TRUE(anim_->CurrentClip());
    EXPECT_EQ(anim_->CurrentClip()->name, "once");
    EXPECT_EQ(sprite_->sprite.Name(), "orange");
}

TEST_F(SpriteAnimatorTest, AOneShotClipStopsOnItsLastFrameAndPlaysAgainWhenAsked) {
    scene_.Step();
    // Well past the clip's 0.2 s, so it has stopped, and the last sprite must stay visible.
    scene_.RunFor(0.5f);
    EXPECT_FALSE(anim_->IsPlaying());
    EXPECT_EQ(sprite_->sprite.Name(), "green");
    EXPECT_TRUE(anim_->PlayDefault());
    EXPECT_TRUE(anim_->IsPlaying());
    // No frame has run since PlayDefault, so playing a clip has to show its first sprite at once.
    EXPECT_EQ(sprite_->sprite.Name(), "orange");
}

TEST_F(SpriteAnimatorTest, PlayingTheClipThatPlaysGoesOnAndAnUnknownClipChangesNothing) {
    scene_.Step();
    EXPECT_TRUE(anim_->Play("run"));
    scene_.RunFor(0.15f);
    // Kept to prove that playing the same clip again neither restarts it nor moves it on.
    float t = anim_->ClipTime();
    EXPECT_TRUE(anim_->Play("run"));
    EXPECT_FLOAT_EQ(anim_->ClipTime(), t);
    EXPECT_FALSE(anim_->Play("fly"));
    EXPECT_EQ(anim_->CurrentClip()->name, "run");
    EXPECT_EQ(sprite_->sprite.Name(), "orange");
    // 0.15 s and 0.4 s make 0.55 s, one whole pass of 0.4 s plus 0.15 s, so the sprite is the same
    // as before.
    scene_.RunFor(0.4f); // loops
    EXPECT_TRUE(anim_->IsPlaying());
    EXPECT_EQ(sprite_->sprite.Name(), "orange");
}

} // namespace
