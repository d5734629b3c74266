#pragma once
// A headless scene over a small test asset folder: an atlas of solid-colour sprites cut from
// the sample image, clips over them, and an animator controller with an override set.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "host/core/game_object.hpp"
#include "host/render/camera.hpp"
#include "host/render/renderer.hpp"
#include "host/core/test_scene.hpp"

namespace PresentationTest {

// A test name from a description: letters and digits, words joined by '_'.
inline std::string CaseName(std::string_view what) {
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

// Colours of the test sprites (as the sample image draws them).
inline constexpr Host::Color32 kBlue{30, 136, 229, 255};
inline constexpr Host::Color32 kOrange{255, 112, 67, 255};
inline constexpr Host::Color32 kGreen{76, 175, 80, 255};
inline constexpr Host::Color32 kBackground{0, 0, 0, 255};

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A fresh asset folder per test.
inline std::filesystem::path MakeAssets() {
    auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("torvik_presentation_" + std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(root);
    // The sample image, copied beside the atlas: an atlas names its image inside the assets.
    std::filesystem::create_directories(root / "test");
    std::filesystem::copy_file(std::string(TORVIK_ASSETS_DIR) + "/sample/sprites.png", root / "test/atlas.png");
    // Each sprite is 1 world unit wide: 72 pixels under a camera of half-height 5 on 720 rows.
    WriteFile(root / "test/atlas.atlas.json", R"({
  "image": "atlas.png",
  "pixelsPerUnit": 16,
  "sprites": [
    {"name": "blue", "rect": [84, 47, 16, 16]},
    {"name": "orange", "rect": [42, 16, 8, 8], "pivot": [0.5, 0.5]},
    {"name": "green", "rect": [0, 0, 16, 6]},
    {"name": "half", "rect": [37, 16, 16, 8]}
  ],
  "clips": [
    {"name": "idle", "frames": ["blue"], "frameTime": 0.5},
    {"name": "run", "frames": ["blue", "orange", "green", "half"], "frameTime": 0.1},
    {"name": "once", "frames": ["orange", "green"], "frameTime": 0.1, "loop": false},
    {"name": "alt_run", "frames": ["green", "orange"], "frameTime": 0.25}
  ]
})");
    WriteFile(root / "test/hero.controller.json", R"({
  "atlas": "test/atlas", "defaultState": "IDLE",
  "states": [
    {"name": "IDLE", "clip": "idle"}, {"name": "RUN", "clip": "run"}, {"name": "ATTACK", "clip": "once"}
  ]
})");
    WriteFile(root / "test/hero_skate.overrides.json",
              R"({"controller": "test/hero", "clips": {"run": "alt_run"}})");
    return root;
}

inline Host::EngineConfig ConfigFor(const std::filesystem::path& root) {
    Host::EngineConfig c;
    c.assetRoot = root.string();
    return c;
}

// A scene with a main camera at the origin (half-height 5, black background).
class Scene : public testing::Test {
protected:
    Scene() : root_(MakeAssets()), scene_(ConfigFor(root_)) {
        auto& cam = scene_.Create("Main Camera");
        cam.Tag("MainCamera");
        cam.Transform().Position({0, 0, -10});
        camera_ = &cam.AddComponent<Host::Camera>();
        camera_->backgroundColor = Host::Color::Black();
    }
    ~Scene() override { std::filesystem::remove_all(root_); }

    Host::Engine& Engine() { return scene_.GetEngine(); }
    Host::Renderer& Renderer() { return Engine().Service<Host::Renderer>(); }
    // Pixel at a world point, after the last frame.
    Host::Color32 PixelAtWorld(float x, float y) {
        Host::Vector3 s = camera_->WorldToScreenPoint({x, y, 0});
        return Renderer().PixelAt(static_cast<int>(s.x),
                                  Renderer().PixelHeight() - 1 - static_cast<int>(s.y));
    }

    std::filesystem::path root_;
    Host::TestScene scene_;
    Host::Camera* camera_ = nullptr;
};

} // namespace PresentationTest

namespace Host {
inline std::ostream& operator<<(std::ostream& os, const Color32& c) {
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
} // namespace Host
