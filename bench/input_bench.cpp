// The keyboard input on the per-frame path: cost of every read a character's movements make in
// one frame, and of a whole frame with the input's end-of-frame step; heap allocations of both.
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"
#include "framework/input/standard_input.hpp"
#include "host/input/input.hpp"
#include "host/core/test_scene.hpp"

namespace {

using Kinetra::ButtonState;

// Folds each read into one number, so that a caller who keeps the result alive with DoNotOptimize
// keeps the reads behind it too; the sum itself has no meaning.
int ReadEverything(Kinetra::Input& in) {
    int sum = in.HorizontalAxisDigital() + in.VerticalAxisDigital() + in.AltHorizontalAxisDigital() +
              in.AltVerticalAxisDigital();
    // The four floats are added first and cut to an integer once, so 1.0 + 0.5 adds 1.
    sum += static_cast<int>(in.HorizontalAxis() + in.VerticalAxis() + in.AltHorizontalAxis() +
                            in.AltVerticalAxis());
    for (ButtonState s : {in.HorizontalAxisState(), in.VerticalAxisState(), in.AltHorizontalAxisState(),
                          in.AltVerticalAxisState(), in.JumpButton(), in.RunButton(), in.PauseButton(),
                          in.ActionButton(), in.GetActionButtonState(1)})
        sum += static_cast<int>(s);
    return sum + (in.AnyKey() ? 1 : 0);
}

struct Scene {
    // Must stay the first member: the two references below are initialised from it, in declaration
    // order, and refer to objects reached through it.
    Host::TestScene scene;
    Host::Input& devices = scene.GetEngine().Service<Host::Input>();
    Kinetra::StandardInput& input = scene.Create("Input").AddComponent<Kinetra::StandardInput>();
    Scene() {
        input.actionButtons = {Host::KeyCode::A, Host::KeyCode::S};
        devices.QueueKey(Host::KeyCode::RightArrow, true);
        devices.QueueKey(Host::KeyCode::Z, true);
        devices.QueueAxis(1, 2, 0.5f);
        // Steps two frames inside the constructor, so this work is over before a benchmark takes
        // its first allocation count.
        scene.Step(2);
    }
};

void BM_AllReadsOfOneFrame(benchmark::State& state) {
    Scene s;
    uint64_t rounds = 0;
    uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        // No engine step in this loop: every round repeats the reads of the same frame.
        benchmark::DoNotOptimize(ReadEverything(s.input));
        ++rounds;
    }
    uint64_t allocs = Bench::Allocations() - before;
    // A mean over all rounds, so 5 allocations in 1000 rounds show as 0.005; with no rounds it
    // reports 0 rather than dividing by zero.
    state.counters["allocs_per_round"] =
        rounds ? static_cast<double>(allocs) / static_cast<double>(rounds) : 0.0;
}

void BM_FrameWithKeyboardInput(benchmark::State& state) {
    Scene s;
    auto& e = s.scene.GetEngine();
    uint64_t frames = 0;
    uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        // Nothing is queued or released in the loop, so the frames run on the input set up in
        // Scene. The time and the allocations cover the whole engine step plus the reads after it.
        e.Step(Host::Engine::kHeadlessFrame);
        benchmark::DoNotOptimize(ReadEverything(s.input));
        ++frames;
    }
    uint64_t allocs = Bench::Allocations() - before;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}

BENCHMARK(BM_AllReadsOfOneFrame)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_FrameWithKeyboardInput)->Unit(benchmark::kMicrosecond);

} // namespace

