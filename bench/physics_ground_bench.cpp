// Characters on the physics ground movements: the standard walk and the loop movement going
// up and down a 30-degree ramp, turned to it (slope force, drag, rest), each reading a jump
// buffer over keys and on-screen touch controls, and characters hurt over and over by the
// bobble. Cost of one character frame and heap allocations per frame, for one character and
// for a hundred.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "alloc_counter.hpp"
#include "framework/combat/damage_info.hpp"
#include "framework/core/movement/damage_movement.hpp"
#include "framework/input/basic_touch_input.hpp"
#include "framework/input/buffered_input.hpp"
#include "framework/input/multi_input.hpp"
#include "framework/input/touch_button.hpp"
#include "framework/input/two_button_touch_axis.hpp"
#include "support/character_fixture.hpp"

namespace {

enum class Run { Physics, Loop, Bobble };

constexpr float kRampDegrees = 30;

std::vector<Kinetra::MovementVariable> PhysicsSlots() {
    using V = Kinetra::MovementVariable;
    return {V(5.0f), V(false), V(0.5f), V(0.5f), V(2.0f), V(40.0f), V(8.0f), V(true)};
}

// The on-screen controls every character's touch input reads: left and right buttons behind a
// touch axis, and a jump button. No finger is down while the keys (the scripted input) steer.
// The buttons are world buttons, away from the level and out of the characters' ray mask: UI
// buttons would have the off-screen renderer fill the whole screen every frame, a cost of the
// picture rather than of the characters.
struct TouchControls {
    Host::GameObject* axis = nullptr;
    Host::GameObject* jump = nullptr;
};

Host::GameObject& TouchButtonAt(Host::Engine& e, const char* name, float x) {
    auto& o = e.CreateObject(name);
    o.Layer(5);
    o.Transform().Position({x, -100, 0});
    o.AddComponent<Host::BoxCollider2D>().Size({2, 2});
    o.AddComponent<Kinetra::TouchButton>();
    return o;
}

TouchControls MakeTouchControls(Host::Engine& e) {
    auto& axis = e.CreateObject("HorizontalAxis").AddComponent<Kinetra::TwoButtonTouchAxis>();
    axis.negativeButton = &TouchButtonAt(e, "Left", -10);
    axis.positiveButton = &TouchButtonAt(e, "Right", -6);
    auto& jump = TouchButtonAt(e, "Jump", -2);
    jump.GetComponent<Kinetra::TouchButton>()->TypeBtn = "jump";
    return {&axis.GameObject(), &jump};
}

// Puts a jump buffer over a MultiInput of the character's scripted keys and the touch controls.
void ReadThroughBothDecorators(TestSupport::TestCharacter& h, const TouchControls& controls) {
    auto& touch = h.object->AddComponent<Kinetra::BasicTouchInput>();
    touch.horizontalAxisGo = controls.axis;
    touch.jumpButtonGo = controls.jump;
    auto& multi = h.object->AddComponent<Kinetra::MultiInput>();
    multi.inputs = {h.input, &touch};
    auto& buffered = h.object->AddComponent<Kinetra::BufferedInput>();
    buffered.input = &multi;
    h.character->input = &buffered;
}

void RunCharacters(benchmark::State& state, int count, Run run) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    const float r = kRampDegrees * Host::Mathf::Deg2Rad;
    const float length = 40.0f * static_cast<float>(count) + 40;
    if (run == Run::Bobble) {
        auto& floor = e.CreateObject("Floor");
        floor.Transform().Position({length / 2, 0.5f, 0});
        floor.AddComponent<Host::BoxCollider2D>().Size({length, 1});
    } else {
        // one long ramp from (0, 1) upward; its top face at height x tan 30
        auto& ramp = e.CreateObject("Ramp");
        ramp.Transform().Position({length / 2 * std::cos(r) + 0.5f * std::sin(r), 1 + length / 2 * std::sin(r) - 0.5f * std::cos(r), 0});
        ramp.Transform().Rotation(kRampDegrees);
        ramp.AddComponent<Host::BoxCollider2D>().Size({length, 1});
    }
    TouchControls controls;
    if (run != Run::Bobble) controls = MakeTouchControls(e);
    std::vector<TestSupport::TestCharacter> heroes;
    for (int i = 0; i < count; ++i) {
        const float x = 20.0f + static_cast<float>(i) * 40;
        heroes.push_back(TestSupport::MakeCharacter(e, {x, run == Run::Bobble ? 1 : 1 + x * std::tan(r) + 0.3f}));
        auto& h = heroes.back();
        h.character->rotateToSlopes = run != Run::Bobble;
        auto& ground = h.object->AddComponent<Kinetra::GroundMovement>();
        ground.movementType = run == Run::Loop ? "GroundMovement_PhysicsWithLoop" : "GroundMovement_Physics";
        ground.movementData = PhysicsSlots();
        if (run == Run::Loop) {
            ground.movementData.emplace_back(14.0f);
            ground.movementData.emplace_back(1.0f);
        }
        if (run == Run::Bobble) {
            auto& hurt = h.object->AddComponent<Kinetra::DamageMovement>();
            hurt.movementType = "DamageMovement_AnimationWithBobble";
            hurt.movementData = {Kinetra::MovementVariable(1.0f)};
        } else {
            ReadThroughBothDecorators(h, controls);
            h.input->horizontal = 1;
        }
    }
    scene.Step(60); // start, land, turn to the ramp
    const Kinetra::DamageInfo hit(1, Kinetra::DamageType::PHYSICAL, {1, 0});
    uint64_t frames = 0;
    const uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        e.Step(Host::Engine::kHeadlessFrame);
        ++frames;
        if (run == Run::Bobble) {
            if (frames % 60 == 0)
                for (auto& h : heroes) h.character->Damage(hit);
        } else if (frames % 120 == 0) { // up the ramp and back down
            for (auto& h : heroes) h.input->horizontal = -h.input->horizontal;
        }
    }
    const uint64_t allocs = Bench::Allocations() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["characters"] = count;
    state.counters["us_per_character_frame"] = benchmark::Counter(
        static_cast<double>(frames) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OneCharacterPhysicsOnARamp(benchmark::State& state) { RunCharacters(state, 1, Run::Physics); }
void BM_HundredCharactersPhysicsOnARamp(benchmark::State& state) { RunCharacters(state, 100, Run::Physics); }
void BM_OneCharacterLoopMovementOnARamp(benchmark::State& state) { RunCharacters(state, 1, Run::Loop); }
void BM_HundredCharactersLoopMovementOnARamp(benchmark::State& state) { RunCharacters(state, 100, Run::Loop); }
void BM_OneCharacterBobbling(benchmark::State& state) { RunCharacters(state, 1, Run::Bobble); }
void BM_HundredCharactersBobbling(benchmark::State& state) { RunCharacters(state, 100, Run::Bobble); }

BENCHMARK(BM_OneCharacterPhysicsOnARamp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredCharactersPhysicsOnARamp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneCharacterLoopMovementOnARamp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredCharactersLoopMovementOnARamp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneCharacterBobbling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredCharactersBobbling)->Unit(benchmark::kMicrosecond);

} // namespace
