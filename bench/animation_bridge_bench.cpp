// Characters walking, turning and jumping with their animation: a sprite child with a
// state-machine animator, the bridge on the character, the sprite facer and the pauser. Reports
// the cost of one character frame and heap allocations per frame, for one and a hundred.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "framework/animation/animation_pauser.hpp"
#include "framework/animation/engra_sprite_direction_facer.hpp"
#include "framework/animation/rovant_animation_bridge_2d.hpp"
#include "host/anim/animator.hpp"
#include "host/render/sprite_renderer.hpp"
#include "support/animation_assets.hpp"
#include "support/character_fixture.hpp"

namespace {

// Both benchmarks below run through this one function and differ only in the count they pass. A
// short-lived scene gives up the path of the sample image, the animation assets are written around
// it into a temporary folder, and a second scene is then built on that folder. After the
// characters have settled, each iteration writes the scripted inputs first and then steps the
// engine once, so a press is in place for the frame it belongs to. The allocation counter is read
// on either side of that loop, which keeps setup out of the figures.
void RunAnimatedCharacters(benchmark::State& state, int count) {
    std::string image;
    {
        Host::TestScene probe; // the built-in asset folder holds the sample image
        image = probe.GetEngine().AssetPath("sample/sprites.png");
    }
    const auto root = std::filesystem::temp_directory_path() / "torvik_animation_bridge_bench";
    // The benchmark library may call this function several times while it picks an iteration
    // count, and a broken-off run can leave files behind, so each call starts from an empty
    // folder.
    std::filesystem::remove_all(root);
    TestSupport::WriteAnimationAssets(root, image);
    {
        // The inner block ends this scene before the folder its assets come from is deleted.
        Host::TestScene scene(TestSupport::AnimationConfig(root));
        auto& e = scene.GetEngine();
        auto& floor = e.CreateObject("Floor");
        floor.Transform().Position({500, 0.5f, 0});
        floor.AddComponent<Host::BoxCollider2D>().Size({1000, 1});
        // Loaded once and shared by the mappings of all the bridges.
        auto skate = Host::AnimatorController::Load("anim/hero_skate");
        std::vector<TestSupport::TestCharacter> heroes;
        for (int i = 0; i < count; ++i) {
            auto hero = TestSupport::MakeCharacter(e, {4.0f + static_cast<float>(i) * 4, 1});
            auto& sprite = e.CreateObject("Sprite", &hero.object->Transform());
            sprite.AddComponent<Host::SpriteRenderer>();
            auto& animator = sprite.AddComponent<Host::Animator>();
            animator.controller = Host::AnimatorController::Load("anim/hero");
            sprite.AddComponent<Kinetra::EngraSpriteDirectionFacer>();
            sprite.AddComponent<Kinetra::AnimationPauser>();
            auto& bridge = hero.object->AddComponent<Kinetra::RovantAnimationBridge_2D>();
            bridge.mappings = {{"TorvikSkateBoard", skate}};
            hero.input->horizontal = 1;
            heroes.push_back(hero);
        }
        scene.Step(30); // start, land, settle
        uint64_t frames = 0;
        const uint64_t before = Bench::Allocations();
        for (auto _ : state) {
            // DOWN lasts a single frame: frames 0, 90, 180 and so on press, the rest write NONE.
            for (auto& h : heroes)
                h.input->jump = frames % 90 == 0 ? Kinetra::ButtonState::DOWN : Kinetra::ButtonState::NONE;
            if (frames % 120 == 60) // turn and stop, so every state and both facings show
                for (auto& h : heroes)
                    h.input->horizontal = h.input->horizontal == 0 ? -1.0f : 0.0f;
            if (frames % 120 == 0)
                for (auto& h : heroes)
                    h.input->horizontal = 1;
            e.Step(Host::Engine::kHeadlessFrame);
            ++frames;
        }
        const uint64_t allocs = Bench::Allocations() - before;
        state.counters["allocs_per_frame"] =
            frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
        state.counters["characters"] = count;
        // The rate is character frames per second, and inverting it gives seconds per character
        // frame: 6000 character frames in 0.3 s make 20000 per second, so 50 microseconds each.
        state.counters["us_per_character_frame"] = benchmark::Counter(
            static_cast<double>(frames) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    std::filesystem::remove_all(root);
}

void BM_OneAnimatedCharacter(benchmark::State& state) {
    RunAnimatedCharacters(state, 1);
}
void BM_HundredAnimatedCharacters(benchmark::State& state) {
    RunAnimatedCharacters(state, 100);
}

BENCHMARK(BM_OneAnimatedCharacter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredAnimatedCharacters)->Unit(benchmark::kMicrosecond);

} // namespace

