#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>

#include "alloc_counter.hpp"
#include "host/core/engine.hpp"

namespace Bench {

// Steps the engine one headless frame per benchmark iteration and reports the heap
// allocations per frame, and how many of the frames allocated at all.
inline void StepFrames(benchmark::State& state, Host::Engine& engine) {
    uint64_t frames = 0, allocating = 0;
    const uint64_t before = Allocations();
    uint64_t last = before;
    for (auto _ : state) {
        engine.Step(Host::Engine::kHeadlessFrame);
        ++frames;
        const uint64_t now = Allocations();
        if (now != last) ++allocating;
        last = now;
    }
    const uint64_t allocs = last - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["frames_allocating"] = static_cast<double>(allocating);
}

} // namespace Bench
