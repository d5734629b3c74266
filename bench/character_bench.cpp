// Characters walking on flat ground with their default rays: cost of one character frame and
// heap allocations per frame, for one character and for a hundred.
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"
#include "support/character_fixture.hpp"

namespace {

void RunCharacters(benchmark::State& state, int count) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    auto& floor = e.CreateObject("Floor");
    floor.Transform().Position({500, 0.5f, 0});
    floor.AddComponent<Host::BoxCollider2D>().Size({1000, 1});
    std::vector<TestSupport::TestCharacter> heroes;
    for (int i = 0; i < count; ++i) {
        heroes.push_back(TestSupport::MakeCharacter(e, {2.0f + static_cast<float>(i) * 2, 1}));
        heroes.back().input->horizontal = 1;
    }
    scene.Step(30); // start, land, settle
    uint64_t frames = 0;
    uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        e.Step(Host::Engine::kHeadlessFrame);
        ++frames;
        if (frames % 600 == 0) // keep them on the floor
            for (auto& h : heroes) h.input->horizontal = -h.input->horizontal;
    }
    uint64_t allocs = Bench::Allocations() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["characters"] = count;
    state.counters["us_per_character_frame"] =
        benchmark::Counter(static_cast<double>(frames) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OneCharacterWalking(benchmark::State& state) { RunCharacters(state, 1); }
void BM_HundredCharactersWalking(benchmark::State& state) { RunCharacters(state, 100); }

BENCHMARK(BM_OneCharacterWalking)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredCharactersWalking)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
