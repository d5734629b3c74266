#pragma once
// A small asset folder for animation tests and benchmarks: an atlas of named sprites (all cut
// from one image), clips named after the animation states and in lower case, a hero animator
// controller with the states IDLE, WALK, JUMP and FALL, its override sets and a controller
// that lacks JUMP.
#include <filesystem>
#include <fstream>
#include <string>

#include "host/core/engine.hpp"

namespace TestSupport {

inline void WriteAssetFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// Writes the folder under `root`; `image` is the path of a PNG of at least 100 x 64 pixels,
// copied beside the atlas (an atlas names its image inside the asset folder).
inline void WriteAnimationAssets(const std::filesystem::path& root, const std::string& image) {
    std::filesystem::create_directories(root / "anim");
    std::filesystem::copy_file(image, root / "anim/atlas.png", std::filesystem::copy_options::overwrite_existing);
    std::string sprites;
    for (const char* name : {"idle0", "walk0", "walk1", "jump0", "jump1", "fall0", "skate0", "skate1",
                             "skatejump0", "left0", "left1"}) {
        if (!sprites.empty()) sprites += ",\n    ";
        sprites += std::string(R"({"name": ")") + name + R"(", "rect": [84, 47, 16, 16]})";
    }
    WriteAssetFile(root / "anim/atlas.atlas.json", R"({
  "image": "atlas.png",
  "pixelsPerUnit": 16,
  "sprites": [
    )" + sprites + R"(
  ],
  "clips": [
    {"name": "idle", "frames": ["idle0"], "frameTime": 0.5},
    {"name": "walk", "frames": ["walk0", "walk1"], "frameTime": 0.1},
    {"name": "jump", "frames": ["jump0", "jump1"], "frameTime": 0.1, "loop": false},
    {"name": "fall", "frames": ["fall0"], "frameTime": 0.1},
    {"name": "skate_walk", "frames": ["skate0", "skate1"], "frameTime": 0.1},
    {"name": "skate_jump", "frames": ["skatejump0"], "frameTime": 0.1, "loop": false},
    {"name": "left_walk", "frames": ["left0", "left1"], "frameTime": 0.1},
    {"name": "IDLE", "frames": ["idle0"], "frameTime": 0.5},
    {"name": "WALK", "frames": ["walk0", "walk1"], "frameTime": 0.1},
    {"name": "JUMP", "frames": ["jump0", "jump1"], "frameTime": 0.1, "loop": false},
    {"name": "FALL", "frames": ["fall0"], "frameTime": 0.1}
  ]
})");
    WriteAssetFile(root / "anim/hero.controller.json", R"({
  "atlas": "anim/atlas", "defaultState": "IDLE",
  "states": [
    {"name": "IDLE", "clip": "idle"}, {"name": "WALK", "clip": "walk"},
    {"name": "JUMP", "clip": "jump"}, {"name": "FALL", "clip": "fall"}
  ]
})");
    WriteAssetFile(root / "anim/hero_skate.overrides.json",
                   R"({"controller": "anim/hero", "clips": {"walk": "skate_walk", "jump": "skate_jump"}})");
    WriteAssetFile(root / "anim/hero_left.overrides.json",
                   R"({"controller": "anim/hero", "clips": {"walk": "left_walk"}})");
    WriteAssetFile(root / "anim/hero_nojump.controller.json", R"({
  "atlas": "anim/atlas", "defaultState": "IDLE",
  "states": [{"name": "IDLE", "clip": "idle"}, {"name": "WALK", "clip": "walk"}, {"name": "FALL", "clip": "fall"}]
})");
}

inline Host::EngineConfig AnimationConfig(const std::filesystem::path& root) {
    Host::EngineConfig c;
    c.assetRoot = root.string();
    c.dataDir = ":memory:";
    return c;
}

} // namespace TestSupport
