// One frame of a level in steady play, headless: the play scene with its HUD, the path camera,
// the level's objects and the hero played by the level's committed finish script. The first
// level: frames 120 to 720 (eggs, water, the first snail, rock and walker, axes in flight).
#include <benchmark/benchmark.h>

#include <string>

#include "frame_loop.hpp"
#include "game/game.hpp"
#include "game/play/foundation/constants.hpp"
#include "host/core/engine.hpp"
#include "host/input/input.hpp"
#include "host/core/layers.hpp"
#include "host/render/renderer.hpp"

namespace {

// Plays `level` with its finish script up to `warmUp` (its first pooled objects and sounds),
// then times the frames after it.
void LevelFrames(benchmark::State& state, int level, const char* script, int warmUp, bool drawing) {
    Host::EngineConfig config;
    config.dataDir = ":memory:";
    config.seed = 1;
    Host::Engine engine(config);
    Host::Layers::LoadFromFile(engine.AssetPath("layers.json"));
    Host::AppOptions options;
    options.level = level;
    Game::Setup(engine, options);
    engine.Service<Host::Renderer>().Drawing(drawing);
    std::string error;
    if (!engine.Service<Host::Input>().LoadScript(engine.AssetPath(std::string("input/") + script), error) ||
        !engine.LoadSceneNow(Constants::MainGameScene)) {
        state.SkipWithError(("no play scene: " + error).c_str());
        return;
    }
    for (int i = 0; i < warmUp; ++i) engine.Step(Host::Engine::kHeadlessFrame);
    Bench::StepFrames(state, engine);
}

void BM_Stage1_1Frame(benchmark::State& state, bool drawing) {
    LevelFrames(state, 1, "stage1_1_finish.txt", 120, drawing);
}

// World 2's Stage2 (level 5, frames 1200 to 1800: the frog, the icicle, the wide water's three
// platforms).
void BM_Stage2Frame(benchmark::State& state) { LevelFrames(state, 5, "stage2_finish.txt", 1200, false); }
BENCHMARK(BM_Stage2Frame)->Unit(benchmark::kMicrosecond)->Iterations(600);
// Stage3 (level 6), the world's longest and most crowded level: frames 900 to 1500, the ledge
// with its snail, the jump down and the rock before the wide water.
void BM_Stage3Frame(benchmark::State& state) { LevelFrames(state, 6, "stage3_finish.txt", 900, false); }
BENCHMARK(BM_Stage3Frame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// A fixed number of frames: steady play on the way through the level, before its finish.
// The headless program's frame (nothing drawn), and the same frame drawn into the off-screen
// surface as for a screenshot.
BENCHMARK_CAPTURE(BM_Stage1_1Frame, headless, false)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_Stage1_1Frame, drawn, true)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace

