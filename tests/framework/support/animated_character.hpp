#pragma once
// A headless level with the animation assets: ground, a hero with a sprite child that has an
// animator, and helpers to walk, jump and record what the animator showed.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/time_manager.hpp"
#include "host/anim/animator.hpp"
#include "host/core/game_object.hpp"
#include "host/render/sprite_renderer.hpp"
#include "support/animation_assets.hpp"
#include "support/character_fixture.hpp"

namespace TestSupport {

// A test name from a description: letters and digits, words joined by '_'.
inline std::string CaseName(const std::string& what) {
    std::string out;
    for (char c : what) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += c;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    return out;
}

inline std::filesystem::path FreshAnimationAssets() {
    auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("torvik_anim_" + name);
    std::filesystem::remove_all(root);
    WriteAnimationAssets(root, std::string(TORVIK_ASSETS_DIR) + "/sample/sprites.png");
    return root;
}

class AnimatedCharacterTest : public testing::Test {
protected:
    AnimatedCharacterTest() : root_(FreshAnimationAssets()), scene(AnimationConfig(root_)) {}
    ~AnimatedCharacterTest() override {
        if (Kinetra::TimeManager::Paused())
            if (auto* clock = Kinetra::TimeManager::SafeInstance()) clock->UnPause(false);
        std::filesystem::remove_all(root_);
    }

    Host::Engine& Engine() { return scene.GetEngine(); }

    // Flat ground from x 0 to 60 (top at y 1) and a hero standing on it at `x`.
    TestCharacter MakeHero(float x = 4) {
        BuildRows(Engine(), {std::string(60, '#')});
        return MakeCharacter(Engine(), {x, 1});
    }

    // A child "Sprite" of `parent` with a renderer and an animator on `controller`.
    Host::Animator& AddAnimatedSprite(Host::GameObject& parent, const std::string& controller = "anim/hero") {
        auto& sprite = scene.Create("Sprite", &parent.Transform());
        sprite.AddComponent<Host::SpriteRenderer>();
        auto& animator = sprite.AddComponent<Host::Animator>();
        animator.controller = Host::AnimatorController::Load(controller);
        EXPECT_TRUE(animator.controller) << controller;
        return animator;
    }

    static const std::string& SpriteShown(const Host::Animator& animator) {
        return animator.GetComponent<Host::SpriteRenderer>()->sprite.Name();
    }

    // Steps `frames` frames, adding each state the animator newly shows to `shown`.
    void Record(const Host::Animator& animator, int frames, std::vector<std::string>& shown) {
        for (int i = 0; i < frames; ++i) {
            scene.Step();
            if (shown.empty() || shown.back() != animator.CurrentStateName())
                shown.push_back(animator.CurrentStateName());
        }
    }

    // Presses jump for one frame.
    void Jump(TestCharacter& hero) {
        hero.input->jump = Kinetra::ButtonState::DOWN;
        scene.Step();
        hero.input->jump = Kinetra::ButtonState::NONE;
    }

    std::filesystem::path root_;
    Host::TestScene scene;
};

} // namespace TestSupport
