#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>

#include "alloc_counter.hpp"
#include "host/engine.hpp"

namespace Bench {

// Steps the engine one headless frame per benchmark iteration and reports the heap
// allocations per frame.
inline void StepFrames(benchmark::State& state, Host::Engine& engine) {
    uint64_t frames = 0;
    uint64_t before = Allocations();
    for (auto _ : state) {
        engine.Step(Host::Engine::kHeadlessFrame);
        ++frames;
    }
    uint64_t allocs = Allocations() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}

} // namespace Bench
