// One frame of the level state demo, headless: the level countdown running and the character
// walking over the coins and the key, each collection stored at once (saveOnChange). The frames
// that collect write records to the store and allocate; the frames between them should not.
#include <benchmark/benchmark.h>

#include <string>

#include "frame_loop.hpp"
#include "game/game.hpp"
#include "host/core/engine.hpp"
#include "host/core/layers.hpp"
#include "host/input/input.hpp"
#include "host/render/renderer.hpp"

namespace {

void BM_LevelStateDemoFrame(benchmark::State& state, int warmUp) {
    Host::EngineConfig config;
    config.dataDir = ":memory:";
    config.seed = 1;
    Host::Engine engine(config);
    Host::Layers::LoadFromFile(engine.AssetPath("layers.json"));
    Game::Setup(engine, Host::AppOptions{});
    engine.Service<Host::Renderer>().Drawing(false);
    std::string error;
    if (!engine.Service<Host::Input>().LoadScript(engine.AssetPath("input/level_state_collect.txt"), error) ||
        !engine.LoadSceneNow("LevelStateDemo")) {
        state.SkipWithError(("no demo scene: " + error).c_str());
        return;
    }
    for (int i = 0; i < warmUp; ++i) engine.Step(Host::Engine::kHeadlessFrame);
    Bench::StepFrames(state, engine);
}
// Frames 10 to 230: walking over six coins and the key (seven collecting frames).
BENCHMARK_CAPTURE(BM_LevelStateDemoFrame, collecting, 10)->Unit(benchmark::kMicrosecond)->Iterations(220);
// Frames 240 to 840: standing, the countdown running.
BENCHMARK_CAPTURE(BM_LevelStateDemoFrame, counting_down, 240)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace
