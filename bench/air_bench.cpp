// Characters jumping again and again on flat ground with the hero's variable-height air
// movement (and the basic digital one): cost of one character frame and heap allocations per
// frame once the level runs. Every jump goes through take-off, the held window, the fall and
// the landing, so control changes hands and animation states are raised each cycle.
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"
#include "framework/movements/air/air_movement_digital.hpp"
#include "framework/movements/air/air_movement_variable.hpp"
#include "support/air_fixture.hpp"

namespace {

// One jump cycle in frames: pressed, held for 8 frames, released, back on the ground by 60.
constexpr int kCycle = 60;

void DriveInput(TestSupport::ScriptedInput& input, uint64_t frame, int index) {
    const int phase = static_cast<int>((frame + static_cast<uint64_t>(index) * 7) % kCycle);
    input.jump = phase == 0   ? Kinetra::ButtonState::DOWN
                 : phase < 9  ? Kinetra::ButtonState::HELD
                 : phase == 9 ? Kinetra::ButtonState::UP
                              : Kinetra::ButtonState::NONE;
    if ((frame + 1) % 600 == 0) input.horizontal = -input.horizontal; // to and fro, on the floor
}

void RunJumpers(benchmark::State& state, const char* movementType,
                std::vector<Kinetra::MovementVariable> data, int count) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    auto& floor = e.CreateObject("Floor");
    floor.Transform().Position({500, 0.5f, 0});
    floor.AddComponent<Host::BoxCollider2D>().Size({1000, 1});
    std::vector<TestSupport::AirCharacter> heroes;
    int statesRaised = 0;
    std::vector<Host::Connection> subscriptions;
    for (int i = 0; i < count; ++i) {
        heroes.push_back(
            TestSupport::MakeAirCharacter(e, {60.0f + static_cast<float>(i) * 3, 1}, movementType, data));
        heroes.back().input->horizontal = 1;
        // an animation bridge listens to every character
        subscriptions.push_back(heroes.back().character->ChangeAnimationState.Subscribe(
            [&statesRaised](Host::Object*, const Kinetra::AnimationEventArgs&) { ++statesRaised; }));
    }
    const uint64_t beforeFirst = Bench::Allocations();
    e.Step(Host::Engine::kHeadlessFrame); // the first frame starts the characters and makes the variants
    const uint64_t firstFrameAllocs = Bench::Allocations() - beforeFirst;
    for (uint64_t f = 0; f < 2 * kCycle; ++f) { // settle, then two whole jumps
        for (int i = 0; i < count; ++i)
            DriveInput(*heroes[static_cast<size_t>(i)].input, f, i);
        e.Step(Host::Engine::kHeadlessFrame);
    }

    uint64_t frames = 0;
    statesRaised = 0;
    const uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            DriveInput(*heroes[static_cast<size_t>(i)].input, frames, i);
        e.Step(Host::Engine::kHeadlessFrame);
        ++frames;
    }
    const uint64_t allocs = Bench::Allocations() - before;
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["first_frame_allocs"] = static_cast<double>(firstFrameAllocs);
    state.counters["characters"] = count;
    state.counters["states_per_frame"] =
        frames ? static_cast<double>(statesRaised) / static_cast<double>(frames) : 0.0;
    state.counters["us_per_character_frame"] = benchmark::Counter(
        static_cast<double>(frames) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OneHeroJumping(benchmark::State& state) {
    RunJumpers(state, "AirMovement_Variable", Kinetra::AirMovement_Variable::DefaultMovementData(), 1);
}
void BM_HundredHeroesJumping(benchmark::State& state) {
    RunJumpers(state, "AirMovement_Variable", Kinetra::AirMovement_Variable::DefaultMovementData(), 100);
}
void BM_OneDigitalJumper(benchmark::State& state) {
    auto data = Kinetra::AirMovement_Digital::DefaultMovementData();
    data[Kinetra::AirMovement_Digital::CanDoubleJumpIndex].boolValue = true;
    data[Kinetra::AirMovement_Digital::MaxDoubleJumpCountIndex].intValue = 2;
    RunJumpers(state, "AirMovement_Digital", data, 1);
}

BENCHMARK(BM_OneHeroJumping)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredHeroesJumping)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneDigitalJumper)->Unit(benchmark::kMicrosecond);

} // namespace

