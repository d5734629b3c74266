// A character steered by on-screen touch buttons: cost of one frame and heap allocations per
// frame while fingers hold, slide and tap the buttons (UI buttons and world buttons).
#include <benchmark/benchmark.h>

#include "alloc_counter.hpp"
#include "framework/input/basic_touch_input.hpp"
#include "framework/input/touch_button.hpp"
#include "framework/input/two_button_touch_axis.hpp"
#include "host/input/input.hpp"
#include "host/render/camera.hpp"
#include "host/ui/ui_rect.hpp"
#include "support/character_fixture.hpp"

namespace {

Kinetra::TouchButton& UIButton(Host::Engine& e, const char* name, Host::Vector2 offset) {
    auto& o = e.CreateObject(name);
    o.AddComponent<Host::UIRect>().size = {100, 100};
    o.Transform().LocalPosition({offset.x, offset.y, 0});
    return o.AddComponent<Kinetra::TouchButton>();
}

Kinetra::TouchButton& WorldButton(Host::Engine& e, const char* name, Host::Vector2 at) {
    auto& o = e.CreateObject(name);
    o.Layer(5); // out of the character's ray mask
    o.Transform().Position({at.x, at.y, 0});
    o.AddComponent<Host::BoxCollider2D>().Size({2, 2});
    return o.AddComponent<Kinetra::TouchButton>();
}

void BM_CharacterOnTouchControls(benchmark::State& state) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    auto& cam = e.CreateObject("Camera");
    cam.Tag("MainCamera");
    cam.Transform().Position({0, 0, -10});
    cam.AddComponent<Host::Camera>();
    auto& floor = e.CreateObject("Floor");
    floor.Transform().Position({500, 0.5f, 0});
    floor.AddComponent<Host::BoxCollider2D>().Size({1000, 1});
    auto hero = TestSupport::MakeCharacter(e, {2, 1});

    auto& left = UIButton(e, "Left", {-540, -260});   // centre pixel (100, 100)
    auto& right = UIButton(e, "Right", {-400, -260}); // (240, 100)
    auto& jump = WorldButton(e, "Jump", {7, -4});     // (1144, 72)
    jump.TypeBtn = "jump";
    auto& axis = e.CreateObject("Axis").AddComponent<Kinetra::TwoButtonTouchAxis>();
    axis.negativeButton = &left.GameObject();
    axis.positiveButton = &right.GameObject();
    auto& touch = hero.object->AddComponent<Kinetra::BasicTouchInput>();
    touch.horizontalAxisGo = &axis.GameObject();
    touch.jumpButtonGo = &jump.GameObject();
    hero.character->input = &touch;

    auto& input = e.Service<Host::Input>();
    input.QueueTouch(0, Host::TouchAction::Down, {240, 100});
    scene.Step(30); // start, settle, warm the buffers with one press of each kind
    input.QueueTouch(1, Host::TouchAction::Down, {1144, 72});
    scene.Step(2);
    input.QueueTouch(1, Host::TouchAction::Up);
    scene.Step(3);

    uint64_t frames = 0;
    bool walkingRight = true;
    const uint64_t before = Bench::Allocations();
    for (auto _ : state) {
        // the walking finger slides a little inside its button every frame
        const float x = (walkingRight ? 240.0f : 100.0f) + static_cast<float>(frames % 20) - 10;
        input.QueueTouch(0, Host::TouchAction::Move, {x, 100});
        if (frames % 60 == 0) input.QueueTouch(1, Host::TouchAction::Down, {1144, 72});
        if (frames % 60 == 10) input.QueueTouch(1, Host::TouchAction::Up);
        if (frames % 600 == 599) { // turn back before the floor ends
            walkingRight = !walkingRight;
            input.QueueTouch(0, Host::TouchAction::Move, {walkingRight ? 240.0f : 100.0f, 100});
        }
        e.Step(Host::Engine::kHeadlessFrame);
        ++frames;
    }
    const uint64_t allocs = Bench::Allocations() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
}

BENCHMARK(BM_CharacterOnTouchControls)->Unit(benchmark::kMicrosecond);

} // namespace

