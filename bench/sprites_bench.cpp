// One frame with 1,000 sprites drawn into the off-screen surface (1280x720) through the main
// camera: sorting, vertex batching and software rasterising.
#include <benchmark/benchmark.h>

#include <string>

#include "frame_loop.hpp"
#include "host/core/game_object.hpp"
#include "host/render/camera.hpp"
#include "host/render/renderer.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/core/test_scene.hpp"

namespace {

void BM_Draw1000Sprites(benchmark::State& state) {
    Host::TestScene scene; // assets from the built-in asset folder
    auto& cam = scene.Create("Main Camera");
    cam.Tag("MainCamera");
    cam.Transform().Position({0, 0, -10});
    cam.AddComponent<Host::Camera>();
    const char* names[] = {"sample/sprites/hero_0", "sample/sprites/coin_0", "sample/sprites/ground",
                           "sample/sprites/platform"};
    Host::Sprite sprites[4];
    for (int i = 0; i < 4; ++i)
        sprites[i] = Host::Sprite::Load(names[i]);
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 1000; ++i) {
        auto& o = scene.Create("Sprite" + std::to_string(i));
        o.Transform().Position({next() * 17 - 8.5f, next() * 9 - 4.5f, 0});
        o.Transform().Rotation(i % 3 == 0 ? next() * 360 : 0);
        auto& r = o.AddComponent<Host::SpriteRenderer>();
        r.sprite = sprites[i % 4];
        r.sortingOrder = static_cast<int>(next() * 10);
    }
    scene.Step(10); // warm up: starts, uploads, buffer growth
    Bench::StepFrames(state, scene.GetEngine());
    state.counters["sprites"] = 1000;
}
BENCHMARK(BM_Draw1000Sprites)->Unit(benchmark::kMillisecond);

// One frame of the sample scene: tiled ground, animators, tweens, particles, world text,
// labels, a button and music, as a running level would have them.
void BM_SampleSceneFrame(benchmark::State& state) {
    Host::Engine engine; // headless, built-in asset folder
    if (!engine.LoadSceneNow("Sample")) {
        state.SkipWithError("no sample scene");
        return;
    }
    for (int i = 0; i < 120; ++i)
        engine.Step(Host::Engine::kHeadlessFrame); // warm up: a full particle cycle
    Bench::StepFrames(state, engine);
}
BENCHMARK(BM_SampleSceneFrame)->Unit(benchmark::kMillisecond);

} // namespace

