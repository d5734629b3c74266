// Bridges onto the sprite-sheet animator: the clip bridge, the simple 2D character system, and
// the logging bridge.
#include <gtest/gtest.h>

#include "framework/animation/animation_bridge_2d_character_system.hpp"
#include "framework/animation/animation_bridge_debug_log.hpp"
#include "framework/animation/legacy_animation_bridge.hpp"
#include "framework/animation/simple_character.hpp"
#include "host/anim/sprite_animator.hpp"
#include "host/core/log.hpp"
#include "support/animated_character.hpp"

namespace {

using Kinetra::AnimationState;

// Drives the sprite-sheet animator from a real character. The clip player sits on a child of the
// hero, while a test may place its bridge on either object.
class ClipBridges : public TestSupport::AnimatedCharacterTest {
protected:
    // A sprite child of the hero with a clip player over the test atlas.
    Host::SpriteAnimator& AddClipSprite(Host::GameObject& parent) {
        auto& sprite = scene.Create("Sprite", &parent.Transform());
        sprite.AddComponent<Host::SpriteRenderer>();
        auto& clips = sprite.AddComponent<Host::SpriteAnimator>();
        clips.atlas = "anim/atlas";
        // Nothing plays until a bridge or a test asks for it, so each clip seen can be put down to
        // that request.
        clips.playOnStart = false;
        return clips;
    }
    // A player that has not started has no current clip. It is given as an empty name, so the
    // tests can compare it like any other.
    static std::string ClipOf(const Host::SpriteAnimator& a) {
        return a.CurrentClip() ? a.CurrentClip()->name : "";
    }

    // Walks right, jumps, lands walking and stops; returns each clip newly shown.
    std::vector<std::string> WalkJumpFallLand(TestSupport::TestCharacter& hero,
                                              const Host::SpriteAnimator& clips) {
        std::vector<std::string> shown;
        auto run = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                scene.Step();
                // The clip is read after each frame and added when it differs from the last one,
                // so a long walk gives one entry, but a return to walk after a fall gives a
                // second.
                if (shown.empty() || shown.back() != ClipOf(clips)) shown.push_back(ClipOf(clips));
            }
        };
        hero.input->horizontal = 1;
        run(10);
        // The button is down for a single frame, which makes one press. Holding it would leave it
        // pressed through the landing.
        hero.input->jump = Kinetra::ButtonState::DOWN;
        run(1);
        hero.input->jump = Kinetra::ButtonState::NONE;
        // 90 frames are 1.5 seconds, enough to rise, fall and land. The direction is still held,
        // so the landing leads to walking and not to idle.
        run(90);
        hero.input->horizontal = 0;
        run(10);
        return shown;
    }
};

TEST_F(ClipBridges, TheClipBridgePlaysTheClipOfEachState) {
    auto hero = MakeHero();
    auto& clips = AddClipSprite(*hero.object);
    auto& bridge = hero.object->AddComponent<Kinetra::LegacyAnimationBridge>();
    bridge.animationData = {{AnimationState::IDLE, "idle"},
                            {AnimationState::WALK, "walk"},
                            {AnimationState::JUMP, "jump"},
                            {AnimationState::FALL, "fall"}};
    // The hero is told to walk before the first frame, so walk and not idle is the first clip. The
    // entry ahead of it is the time before the bridge had played anything.
    EXPECT_EQ(WalkJumpFallLand(hero, clips),
              (std::vector<std::string>{"", "walk", "jump", "fall", "walk", "idle"}));
    EXPECT_EQ(bridge.State(), AnimationState::IDLE);
}

TEST_F(ClipBridges, AStateWithoutAClipIsReportedAndForgotten) {
    auto hero = MakeHero();
    auto& clips = AddClipSprite(*hero.object);
    auto& bridge = hero.object->AddComponent<Kinetra::LegacyAnimationBridge>();
    bridge.animationData = {{AnimationState::WALK, "walk"}};
    scene.Step();
    // The capture starts after the first frame, so messages from start-up stay out of it.
    Host::LogCapture log;
    hero.character->OnChangeAnimationState(AnimationState::WALK, AnimationState::IDLE, 0);
    scene.Step();
    hero.character->OnChangeAnimationState(AnimationState::FALL, AnimationState::WALK, 0);
    scene.Step();
    EXPECT_TRUE(
        log.Contains(Host::LogLevel::Warning, "Unable to find an animation for AnimationState: FALL"));
    // A state without a clip clears the bridge's record. A priority of -1 is below those raised
    // here, so the next state isn't held back.
    EXPECT_EQ(bridge.State(), AnimationState::NONE);
    EXPECT_EQ(bridge.Priority(), -1);
    // The clip already playing is left alone, so the sprite goes on showing walk.
    EXPECT_EQ(ClipOf(clips), "walk");
}

TEST_F(ClipBridges, ALowerPriorityClipWaitsForTheRunningOneToPlayThrough) {
    auto hero = MakeHero();
    auto& clips = AddClipSprite(*hero.object);
    auto& bridge = hero.object->AddComponent<Kinetra::LegacyAnimationBridge>();
    bridge.animationData = {{AnimationState::IDLE, "idle"}, {AnimationState::JUMP, "jump"}};
    scene.Step();
    hero.character->OnChangeAnimationState(AnimationState::JUMP, AnimationState::IDLE, 5);
    scene.Step();
    // Priority 0 is below the running 5, so idle is queued until the jump clip ends.
    hero.character->OnChangeAnimationState(AnimationState::IDLE, AnimationState::JUMP, 0);
    bool through = false;
    int frames = 0;
    // The limit of 100 frames turns a switch that never comes into a failed check instead of an
    // endless loop.
    while (ClipOf(clips) == "jump" && frames < 100) {
        // Read before each step, so after the loop it tells whether the clip had stopped just
        // before idle took over.
        through = !clips.IsPlaying();
        scene.Step();
        ++frames;
    }
    EXPECT_EQ(ClipOf(clips), "idle");
    EXPECT_TRUE(through) << "idle came before the jump clip had played through";
    // The jump clip lasts 0.2 s, or 12 frames, so a switch within the first ten would have cut it
    // short.
    EXPECT_GT(frames, 10);
}

TEST_F(ClipBridges, TheSimpleCharacterSystemPlaysMappedOrStateNamedClips) {
    auto hero = MakeHero();
    auto& clips = AddClipSprite(*hero.object);
    clips.GameObject().AddComponent<Kinetra::CharacterSystem2D::SimpleCharacter>();
    auto& bridge = clips.GameObject().AddComponent<Kinetra::AnimationBridge_2DCharacterSystem>();
    // Of two entries for one state the first wins, so "ignored" is never played. FALL is listed
    // too, yet still plays under its own name.
    bridge.mappings = {
        {AnimationState::WALK, "walk"}, {AnimationState::WALK, "ignored"}, {AnimationState::FALL, ""}};
    // IDLE comes first here because the simple character plays it on start, before a change from
    // the hero arrives. JUMP and IDLE have no entry and so use their state names.
    EXPECT_EQ(WalkJumpFallLand(hero, clips),
              (std::vector<std::string>{"IDLE", "walk", "JUMP", "FALL", "walk", "IDLE"}));
    // The name can be asked for without playing it. An unlisted state gives its own name.
    EXPECT_EQ(bridge.AnimationNameFor(AnimationState::CLIMB_UP), "CLIMB_UP");
}

TEST_F(ClipBridges, ASimpleCharacterShowsEachClipForAFrameAndTheNewestSwitchWins) {
    // No hero and no bridge are involved, so the switching rule is tested on the simple character
    // alone.
    auto& obj = scene.Create("Blob");
    obj.AddComponent<Host::SpriteRenderer>();
    auto& clips = obj.AddComponent<Host::SpriteAnimator>();
    clips.atlas = "anim/atlas";
    clips.playOnStart = false;
    auto& simple = obj.AddComponent<Kinetra::CharacterSystem2D::SimpleCharacter>();
    scene.Step(); // IDLE on start, shown in the same frame
    simple.SwitchAnimation("walk");
    EXPECT_EQ(ClipOf(clips), "walk") << "IDLE had shown: at once";
    simple.SwitchAnimation("JUMP"); // walk has not had its frame: waits
    simple.SwitchAnimation("FALL"); // and replaces the waiting one
    EXPECT_EQ(ClipOf(clips), "walk");
    scene.Step();
    // There is one waiting place and not a queue: JUMP was overwritten by FALL and is never shown.
    EXPECT_EQ(ClipOf(clips), "FALL");
    EXPECT_EQ(simple.CurrentAnimation(), "FALL");
}

TEST_F(ClipBridges, TheLoggingBridgeLogsEachChangeWhileEnabled) {
    auto hero = MakeHero();
    auto& logger = hero.object->AddComponent<Kinetra::AnimationBridge_DebugLog>();
    scene.Step();
    Host::LogCapture log;
    hero.character->OnChangeAnimationState(AnimationState::WALK, AnimationState::IDLE, 0);
    hero.character->OnChangeAnimationState(AnimationState::ATTACK_SLASH, AnimationState::WALK, 3);
    // Disabling the component has to silence it, although the character goes on raising changes.
    logger.Enabled(false);
    hero.character->OnChangeAnimationState(AnimationState::FALL, AnimationState::ATTACK_SLASH, 0);
    // The number in brackets is the priority that came with the change.
    EXPECT_TRUE(log.Contains(Host::LogLevel::Info, "WALK (0)"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Info, "ATTACK_SLASH (3)"));
    EXPECT_FALSE(log.Contains("FALL (0)"));
}

TEST_F(ClipBridges, BridgesWithoutAMobSayWhichOneLacksIt) {
    struct Case {
        // A component type is a template argument and can't be stored in a table, so each case
        // holds a small function that adds its bridge. Lambdas without captures convert to such a
        // pointer.
        void (*add)(Host::GameObject&);
        const char* error;
    };
    const Case cases[] = {
        {[](Host::GameObject& o) { o.AddComponent<Kinetra::LegacyAnimationBridge>(); },
         "Legacy Animation Bridge unable to find Character or Enemy reference"},
        {[](Host::GameObject& o) { o.AddComponent<Kinetra::AnimationBridge_2DCharacterSystem>(); },
         "Platform Animator unable to find Character or Enemy reference"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps one bridge's message out of the check for the next.
        Host::LogCapture log;
        auto& o = scene.Create("Loose");
        c.add(o);
        scene.Step(2);
        EXPECT_TRUE(log.Contains(Host::LogLevel::Error, c.error)) << c.error;
    }
}

} // namespace
