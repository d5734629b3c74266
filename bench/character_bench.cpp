// Characters walking on flat ground with their default rays: cost of one character frame and
// heap allocations per frame, for one character and for a hundred; with the fixture's simple
// walk, with the digital ground movement, and with the digital movement braking a skateboard
// (the hero hooks answer yes, left is held, and the animator is asked for STOP each frame).
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"
#include "framework/movements/ground/ground_movement_digital.hpp"
#include "framework/core/hero_hooks.hpp"
#include "host/anim/animator.hpp"
#include "support/character_fixture.hpp"

namespace {

enum class Walker { Simple, Digital, SkateboardBraking };

struct OnBoard : Kinetra::HeroHooks {
    bool IsSkateBoard() const override { return true; }
};

void RunCharacters(benchmark::State& state, int count, Walker walker) {
    Host::TestScene scene; // assets from the built-in asset folder
    auto& e = scene.GetEngine();
    OnBoard board;
    if (walker == Walker::SkateboardBraking) Kinetra::HeroHooks::Register(&board);
    auto& floor = e.CreateObject("Floor");
    floor.Transform().Position({500, 0.5f, 0});
    floor.AddComponent<Host::BoxCollider2D>().Size({1000, 1});
    std::vector<TestSupport::TestCharacter> heroes;
    for (int i = 0; i < count; ++i) {
        heroes.push_back(TestSupport::MakeCharacter(e, {2.0f + static_cast<float>(i) * 2, 1}));
        auto& h = heroes.back();
        h.input->horizontal = 1;
        if (walker == Walker::Simple) continue;
        auto& digital = h.object->AddComponent<Kinetra::GroundMovement_Digital>();
        if (walker == Walker::SkateboardBraking) {
            h.input->horizontal = -1;
            auto& anim = h.object->AddComponent<Host::Animator>();
            anim.controller = Host::AnimatorController::Load("sample/hero");
            digital.anim = anim;
        }
    }
    scene.Step(30); // start, land, settle
    uint64_t frames = 0;
    uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        e.Step(Host::Engine::kHeadlessFrame);
        ++frames;
        if (frames % 600 == 0) { // keep them on the floor
            for (auto& h : heroes) {
                if (walker == Walker::SkateboardBraking) {
                    // the board only rolls right: carry it back
                    Host::Vector3 p = h.object->Transform().Position();
                    h.object->Transform().Position({p.x - 25, p.y, p.z});
                } else {
                    h.input->horizontal = -h.input->horizontal;
                }
            }
        }
    }
    uint64_t allocs = Bench::Allocations() - before;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["characters"] = count;
    state.counters["us_per_character_frame"] = benchmark::Counter(
        static_cast<double>(frames) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Kinetra::HeroHooks::Unregister(&board);
}

void BM_OneCharacterWalking(benchmark::State& state) {
    RunCharacters(state, 1, Walker::Simple);
}
void BM_HundredCharactersWalking(benchmark::State& state) {
    RunCharacters(state, 100, Walker::Simple);
}
void BM_OneCharacterWalkingDigital(benchmark::State& state) {
    RunCharacters(state, 1, Walker::Digital);
}
void BM_HundredCharactersWalkingDigital(benchmark::State& state) {
    RunCharacters(state, 100, Walker::Digital);
}
void BM_HundredCharactersSkateboardBraking(benchmark::State& state) {
    RunCharacters(state, 100, Walker::SkateboardBraking);
}

BENCHMARK(BM_OneCharacterWalking)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredCharactersWalking)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneCharacterWalkingDigital)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredCharactersWalkingDigital)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredCharactersSkateboardBraking)->Unit(benchmark::kMicrosecond);

} // namespace

