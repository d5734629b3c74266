// A crowd walking and jumping on a long floor: the cost of one character frame and the heap
// allocations per frame, for 10 to 1000 characters, on a floor of 400 unit boxes and on one
// box of the same length. Each character has the digital ground movement, the variable-height
// jump and eleven rays; its scripted input walks it back and forth and jumps on its own timing
// (tests/framework/support/crowd_scene.hpp, which the crowd replay test shares).
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "frame_loop.hpp"
#include "support/crowd_scene.hpp"

namespace {

using TestSupport::CrowdFloor;

void BM_Crowd(benchmark::State& state, CrowdFloor floor, int count) {
    Host::TestScene scene; // assets from the built-in asset folder
    auto crowd = TestSupport::BuildCrowd(scene.GetEngine(), floor, count);
    scene.Step(30); // start, land, settle: the first frames' allocations stay out
    Bench::StepFrames(state, scene.GetEngine());
    const double frames = static_cast<double>(state.iterations());
    state.counters["characters"] = count;
    state.counters["us_per_character_frame"] =
        benchmark::Counter(frames * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Named BM_Crowd/<characters>/<floor>.
[[maybe_unused]] const bool registered = [] {
    for (int count : {10, 100, 500, 1000}) {
        for (auto [floor, name] : {std::pair{CrowdFloor::Tiles, "tiles"}, std::pair{CrowdFloor::Box, "box"}}) {
            const std::string full = "BM_Crowd/" + std::to_string(count) + "/" + name;
            benchmark::RegisterBenchmark(full.c_str(), BM_Crowd, floor, count)->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

} // namespace
