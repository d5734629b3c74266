#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>

#include "alloc_counter.hpp"
#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"

namespace Bench {

// Steps the engine one headless frame per benchmark iteration and reports the heap
// allocations per frame, how many of the frames allocated at all, and how many of those were
// steady frames: frames in which no object or component was created or destroyed (objects
// taken from and given back to pools count as steady). A steady frame should never allocate.
inline void StepFrames(benchmark::State& state, Host::Engine& engine) {
    uint64_t frames = 0, allocating = 0, steadyAllocating = 0;
    const uint64_t before = Allocations();
    uint64_t last = before;
    for (auto _ : state) {
        const uint64_t epoch = Host::GameObject::ComponentEpoch();
        engine.Step(Host::Engine::kHeadlessFrame);
        ++frames;
        const uint64_t now = Allocations();
        if (now != last) {
            ++allocating;
            if (Host::GameObject::ComponentEpoch() == epoch) ++steadyAllocating;
        }
        last = now;
    }
    const uint64_t allocs = last - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["frames_allocating"] = static_cast<double>(allocating);
    state.counters["steady_frames_allocating"] = static_cast<double>(steadyAllocating);
}

} // namespace Bench
