#pragma once
// A small asset folder with a hero animator controller whose states carry the animation-state
// names the movements ask for (IDLE, WALK, STOP), over sprites of the sample image.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/core/engine.hpp"
#include "host/core/test_scene.hpp"

namespace TestSupport {

// WALK lasts 0.5 s a play (two frames of 0.25 s); the controller is "hero/hero".
class HeroAnimatorAssets {
public:
    HeroAnimatorAssets() {
        auto* info = testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("torvik_ground_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "hero");
        std::filesystem::copy_file(std::string(TORVIK_ASSETS_DIR) + "/sample/sprites.png", root_ / "hero/atlas.png");
        Write("hero/atlas.atlas.json", R"({
  "image": "atlas.png",
  "pixelsPerUnit": 16,
  "sprites": [{"name": "a", "rect": [0, 0, 16, 16]}, {"name": "b", "rect": [32, 0, 16, 16]}],
  "clips": [
    {"name": "idle", "frames": ["a"], "frameTime": 0.5},
    {"name": "walk", "frames": ["a", "b"], "frameTime": 0.25},
    {"name": "stop", "frames": ["b"], "frameTime": 0.5}
  ]
})");
        Write("hero/hero.controller.json", R"({
  "atlas": "hero/atlas", "defaultState": "IDLE",
  "states": [{"name": "IDLE", "clip": "idle"}, {"name": "WALK", "clip": "walk"}, {"name": "STOP", "clip": "stop"}]
})");
    }
    ~HeroAnimatorAssets() { std::filesystem::remove_all(root_); }
    HeroAnimatorAssets(const HeroAnimatorAssets&) = delete;
    HeroAnimatorAssets& operator=(const HeroAnimatorAssets&) = delete;

    Host::EngineConfig Config() const {
        Host::EngineConfig c = Host::TestScene::InMemory();
        c.assetRoot = root_.string();
        return c;
    }

private:
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::path p = root_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    std::filesystem::path root_;
};

} // namespace TestSupport
