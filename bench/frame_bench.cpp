// One engine frame of a scene with 200 objects, each carrying three components whose
// per-frame hooks are empty.
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"
#include "frame_loop.hpp"
#include "host/core/routine.hpp"
#include "host/core/registry.hpp"
#include "host/core/test_scene.hpp"

namespace {
struct EmptyA : Host::Component {
    void OnUpdate() override {}
};
struct EmptyB : Host::Component {
    void OnUpdate() override {}
};
struct EmptyC : Host::Component {
    void OnUpdate() override {}
};

void BM_Frame200Objects(benchmark::State& state) {
    Host::TestScene scene;
    for (int i = 0; i < 200; ++i) {
        auto& o = scene.Create("Object" + std::to_string(i));
        o.AddComponent<EmptyA>();
        o.AddComponent<EmptyB>();
        o.AddComponent<EmptyC>();
    }
    scene.Step(10); // warm up: starts, list growth, first fixed steps
    uint64_t frames = 0;
    uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        scene.GetEngine().Step(Host::Engine::kHeadlessFrame);
        ++frames;
    }
    uint64_t allocs = Bench::Allocations() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["components"] = 600;
}
BENCHMARK(BM_Frame200Objects)->Unit(benchmark::kMicrosecond);

// Ten components each starting a short timed step (a blink of three frames) every fourth
// frame: steps begun during play reuse the frames of those that ended.
struct Blinker : Host::Component {
    int frame = 0;
    Host::Routine Blink() {
        for (int i = 0; i < 3; ++i) co_await Host::NextFrame();
    }
    void OnUpdate() override {
        if (frame++ % 4 == 0) StartRoutine(Blink());
    }
};

void BM_TimedStepsStartedEveryFewFrames(benchmark::State& state) {
    Host::TestScene scene;
    for (int i = 0; i < 10; ++i) scene.Create("Blinker").AddComponent<Blinker>();
    scene.Step(20); // warm up: the first frames of each size, list growth
    Bench::StepFrames(state, scene.GetEngine());
}
BENCHMARK(BM_TimedStepsStartedEveryFewFrames)->Unit(benchmark::kMicrosecond);
} // namespace

