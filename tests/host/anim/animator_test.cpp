#include <gtest/gtest.h>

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
    enum Kind { Play, PlayAt, Wait, TimeScale, Override, Default } kind;
    std::string state;
    float value = 0;
};

struct Rule {
    const char* rule;
    std::vector<Step> steps;
    std::string state;  // expected current state
    float normalized;   // expected normalised time
    std::string sprite; // expected sprite shown
};
void PrintTo(const Rule& r, std::ostream* os) {
    *os << r.rule;
}

using AnimatorScene = PresentationTest::Scene;

class AnimatorRules : public PresentationTest::Scene, public testing::WithParamInterface<Rule> {};

TEST_P(AnimatorRules, Hold) {
    const Rule& r = GetParam();
    auto& obj = scene_.Create("Hero");
    auto& sprite = obj.AddComponent<Host::SpriteRenderer>();
    auto& anim = obj.AddComponent<Host::Animator>();
    anim.controller = Host::AnimatorController::Load("test/hero");
    ASSERT_TRUE(anim.controller);
    scene_.Step();
    for (const Step& s : r.steps) {
        switch (s.kind) {
        case Step::Play:
            anim.Play(s.state);
            break;
        case Step::PlayAt:
            anim.Play(s.state, 0, s.value);
            break;
        case Step::Wait:
            scene_.RunFor(s.value);
            break;
        case Step::TimeScale:
            Engine().TimeScale(s.value);
            break;
        case Step::Override:
            anim.Controller(Host::AnimatorController::Load("test/hero_skate"));
            break;
        case Step::Default:
            anim.Controller(Host::AnimatorController::Load("test/hero"));
            break;
        }
    }
    EXPECT_EQ(anim.CurrentStateName(), r.state) << r.rule;
    EXPECT_NEAR(anim.NormalizedTime(), r.normalized, 1e-3) << r.rule;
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
    EXPECT_FLOAT_EQ(anim.XScale(), -1.5f);
}

TEST_F(AnimatorScene, AnimatorWithoutControllerHasNoState) {
    auto& anim = scene_.Create("Empty").AddComponent<Host::Animator>();
    EXPECT_EQ(anim.CurrentStateName(), "");
    EXPECT_FALSE(anim.Play("RUN"));
    Host::LogCapture log;
    EXPECT_FALSE(Host::AnimatorController::Load("test/missing"));
    EXPECT_TRUE(
        log.Contains(Host::LogLevel::Error, "Animator controller 'test/missing' could not be loaded"));
}

TEST_F(AnimatorScene, OverrideSetsThatComeBackToThemselvesFailWithTheirChain) {
    PresentationTest::WriteFile(root_ / "loop/self.overrides.json", R"({"controller": "loop/self"})");
    PresentationTest::WriteFile(root_ / "loop/a.overrides.json", R"({"controller": "loop/b"})");
    PresentationTest::WriteFile(root_ / "loop/b.overrides.json", R"({"controller": "loop/a"})");
    // A set over a set over the controller is fine.
    PresentationTest::WriteFile(root_ / "loop/twice.overrides.json", R"({"controller": "test/hero_skate"})");
    Host::LogCapture log;
    EXPECT_FALSE(Host::AnimatorController::Load("loop/self"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "override sets form a cycle: loop/self -> loop/self"));
    EXPECT_FALSE(Host::AnimatorController::Load("loop/a"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "override sets form a cycle: loop/a -> loop/b -> loop/a"));
    EXPECT_FALSE(Host::AnimatorController::Load("loop/b")); // its part of the cycle was remembered
    EXPECT_TRUE(Host::AnimatorController::Load("loop/twice"));
}

class SpriteAnimatorTest : public PresentationTest::Scene {
protected:
    SpriteAnimatorTest() {
        auto& obj = scene_.Create("Pad");
        sprite_ = &obj.AddComponent<Host::SpriteRenderer>();
        anim_ = &obj.AddComponent<Host::SpriteAnimator>();
        anim_->atlas = "test/atlas";
        anim_->defaultClip = "once";
    }
    Host::SpriteRenderer* sprite_;
    Host::SpriteAnimator* anim_;
};

TEST_F(SpriteAnimatorTest, HasClipsOfItsAtlasAndPlaysTheDefaultOnStart) {
    EXPECT_TRUE(anim_->HasClip("run"));
    EXPECT_FALSE(anim_->HasClip("fly"));
    scene_.Step();
    ASSERT_TRUE(anim_->CurrentClip());
    EXPECT_EQ(anim_->CurrentClip()->name, "once");
    EXPECT_EQ(sprite_->sprite.Name(), "orange");
}

TEST_F(SpriteAnimatorTest, AOneShotClipStopsOnItsLastFrameAndPlaysAgainWhenAsked) {
    scene_.Step();
    scene_.RunFor(0.5f);
    EXPECT_FALSE(anim_->IsPlaying());
    EXPECT_EQ(sprite_->sprite.Name(), "green");
    EXPECT_TRUE(anim_->PlayDefault());
    EXPECT_TRUE(anim_->IsPlaying());
    EXPECT_EQ(sprite_->sprite.Name(), "orange");
}

TEST_F(SpriteAnimatorTest, PlayingTheClipThatPlaysGoesOnAndAnUnknownClipChangesNothing) {
    scene_.Step();
    EXPECT_TRUE(anim_->Play("run"));
    scene_.RunFor(0.15f);
    float t = anim_->ClipTime();
    EXPECT_TRUE(anim_->Play("run"));
    EXPECT_FLOAT_EQ(anim_->ClipTime(), t);
    EXPECT_FALSE(anim_->Play("fly"));
    EXPECT_EQ(anim_->CurrentClip()->name, "run");
    EXPECT_EQ(sprite_->sprite.Name(), "orange");
    scene_.RunFor(0.4f); // loops
    EXPECT_TRUE(anim_->IsPlaying());
    EXPECT_EQ(sprite_->sprite.Name(), "orange");
}

} // namespace
