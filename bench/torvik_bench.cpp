// The hero's frame: a framework character with the hero's ground and air movements, the hero's
// two ray fans (a platform under the left half of its box, so the fan parents and unparents
// the character every frame) and its fire loop throwing stone axes at its fire rate, over a
// level of 500 blocks, with the energy bar, the counters and the controls. No sound manager,
// sprite or animator: one-shots and drawing are measured on their own (ray_fan_bench,
// sprites_bench), and a renderer would clear the screen every frame.
#include <benchmark/benchmark.h>

#include <random>

#include "alloc_counter.hpp"
#include "framework/core/movement/air_movement.hpp"
#include "framework/core/movement/ground_movement.hpp"
#include "framework/core/movement/movement_variable.hpp"
#include "framework/movements/air/air_movement_variable.hpp"
#include "game/play/progress/life_and_score.hpp"
#include "game/play/hero/life_bars.hpp"
#include "game/play/hero/torvik.hpp"
#include "game/play/hero/torvik_controller.hpp"
#include "host/physics/collider2d.hpp"
#include "support/character_fixture.hpp"

namespace {

struct Level {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    Torvik* hero = nullptr;

    explicit Level(bool firing, bool platformUnderLeftHalf = true) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(0, 250), y(5, 50), w(0.5f, 6), h(0.3f, 2);
        for (int i = 0; i < 500; ++i) {
            auto& o = scene.Create("Block");
            o.Transform().Position({x(rng), y(rng)});
            o.AddComponent<Host::BoxCollider2D>().Size({w(rng), h(rng)});
        }
        auto& ground = scene.Create("Ground");
        ground.Transform().Position({125, 0.5f});
        ground.AddComponent<Host::BoxCollider2D>().Size({250, 1});
        auto& platform = scene.Create("Platform");
        platform.Layer(9);
        platform.Transform().Position({2.5f, platformUnderLeftHalf ? 0.95f : -40.0f});
        platform.AddComponent<Host::BoxCollider2D>().Size({1, 0.1f});

        auto& bar = scene.Create("LifeBars").AddComponent<LifeBars>();
        for (int i = 0; i < 10; ++i) bar.barList.push_back(&scene.Create("Bar", &bar.Transform()));
        bar.SetBars(10);
        scene.Create("LifeAndScore").AddComponent<LifeAndScore>();

        engine.BeginBatch();
        auto& body = scene.Create("Character");
        body.Tag("Player");
        body.Layer(2);
        body.Transform().Position({3, 1.8f});
        auto& input = body.AddComponent<TestSupport::ScriptedInput>();
        body.AddComponent<Kinetra::Gravity>();
        body.AddComponent<Kinetra::BaseCollisions>();
        auto& character = body.AddComponent<Kinetra::Character>();
        character.input = &input;
        TestSupport::AddBoxRays(character);
        auto& groundMove = body.AddComponent<Kinetra::GroundMovement>();
        groundMove.MovementType("GroundMovement_Digital");
        groundMove.MovementData({Kinetra::MovementVariable(4.0f)});
        auto& air = body.AddComponent<Kinetra::AirMovement>();
        air.MovementType("AirMovement_Variable");
        air.MovementData(Kinetra::AirMovement_Variable::DefaultMovementData());
        auto& heroObject = scene.Create("Torvik", &body.Transform());
        heroObject.Layer(2);
        auto& box = heroObject.AddComponent<Host::BoxCollider2D>();
        box.Size({0.7f, 1.2f});
        box.IsTrigger(true);
        hero = &heroObject.AddComponent<Torvik>();
        hero->itemMask = 1 << 10;
        hero->platformMask = 1 << 9;
        engine.EndBatch();
        scene.Create("TorvikController").AddComponent<TorvikController>();
        scene.Step(2);
        hero->StoneAx();
        hero->IsFire(firing);
        scene.Step(600); // the pool holds its bullets
    }
};

// Throwing: the bullets' sprites bring in the renderer, whose headless screen clear is most
// of this frame.
void BM_HeroFrameFiring(benchmark::State& state) {
    Level level(true);
    uint64_t before = Bench::Allocations();
    for (auto _ : state) level.scene.Step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(Bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeroFrameFiring)->Unit(benchmark::kMicrosecond);

// Not throwing, with the hero's step on or off (the difference is the hero's own cost), and
// with or without a platform under the left half of its box (then the fan parents and
// unparents the character every frame, which moves its colliders between bodies).
void BM_HeroFrameStanding(benchmark::State& state) {
    Level level(false, state.range(1) != 0);
    level.hero->Enabled(state.range(0) != 0);
    uint64_t before = Bench::Allocations();
    for (auto _ : state) level.scene.Step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(Bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeroFrameStanding)
    ->ArgNames({"hero", "leftHalfOnPlatform"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace

