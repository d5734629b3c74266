// The hero's per-frame ray fans: four short rays down from its box, each answered through a
// callback, over a level of 500 blocks. Also the game's one-shot sound path, which runs on
// events rather than every frame.
#include <benchmark/benchmark.h>

#include <random>

#include "alloc_counter.hpp"
#include "game/play/util/pelmora_ray_cast.hpp"
#include "game/play/audio/sound_manager.hpp"
#include "host/physics/collider2d.hpp"
#include "host/storage/player_settings.hpp"
#include "host/core/test_scene.hpp"

namespace {

struct Level {
    Host::TestScene scene;
    Host::BoxCollider2D* hero = nullptr;

    Level() {
        std::mt19937 rng(99);
        std::uniform_real_distribution<float> x(0, 250), y(0, 50), w(0.5f, 6), h(0.3f, 2);
        for (int i = 0; i < 500; ++i) {
            auto& o = scene.Create("Block");
            o.Transform().Position({x(rng), y(rng)});
            o.AddComponent<Host::BoxCollider2D>().Size({w(rng), h(rng)});
        }
        auto& ground = scene.Create("Ground");
        ground.Transform().Position({125, -1});
        ground.AddComponent<Host::BoxCollider2D>().Size({250, 1});
        auto& body = scene.Create("Hero");
        body.Layer(2); // not hit by its own rays
        body.Transform().Position({10, 0.2f});
        hero = &body.AddComponent<Host::BoxCollider2D>();
        hero->Size({0.8f, 1.6f});
        scene.Step(2);
    }
};

void BM_FourRayFan(benchmark::State& state) {
    Level level;
    int hits = 0;
    auto count = [&hits](Host::Collider2D* c) { hits += c ? 1 : 0; };
    uint64_t before = Bench::Allocations();
    for (auto _ : state)
        for (int i = 0; i < 4; ++i)
            Pelmora::PelmoraRayCast::RayCastCollider(*level.hero, i, 4, Pelmora::RayDirection::Down, 0.3f,
                                                     Host::Physics2D::kDefaultRaycastLayers, 0.05f,
                                                     Host::Color::Green(), count);
    state.counters["allocs_per_fan"] =
        static_cast<double>(Bench::Allocations() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_FourRayFan);

void BM_PlaySoundOneShot(benchmark::State& state) {
    Host::EngineConfig config = Host::TestScene::InMemory();
    Host::TestScene scene(config);
    Host::Engine& engine = scene.GetEngine();
    auto* manager = engine.Instantiate("SoundManager")->GetComponent<Pelmora::SoundManager>();
    engine.Service<Host::PlayerSettings>().SetInt("sound", 1);
    for (int i = 0; i < 8; ++i)
        manager->PlaySound("click"); // the pool holds its players
    scene.Step(10);
    uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        manager->PlaySound("click");
        scene.Step(6); // 0.1 s: the 0.08 s clip is given back
    }
    state.counters["allocs_per_sound"] =
        static_cast<double>(Bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlaySoundOneShot)->Unit(benchmark::kMicrosecond);

} // namespace

