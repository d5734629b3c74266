// One frame of a level in steady play, headless: the app started from its menu (the start-up
// object with the built-in configuration and the ad networks' stand-ins), then the play scene
// with its HUD and a banner up, the path camera, the level's objects and the hero played by the
// level's committed finish script. The first level: frames 120 to 720 (eggs, water, the first
// snail, rock and walker, axes in flight).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "frame_loop.hpp"
#include "game/game.hpp"
#include "game/play/hero/torvik.hpp"
#include "game/play/foundation/constants.hpp"
#include "game/shell/dax_ads_manager.hpp"
#include "host/ads/ads.hpp"
#include "host/core/engine.hpp"
#include "host/input/input.hpp"
#include "host/core/layers.hpp"
#include "host/render/renderer.hpp"

namespace {

// The script at `path` with every event `by` frames later: a level's script counts from the
// play scene's first frame, which here comes after the menu's.
std::string ShiftedScript(const std::string& path, uint64_t by) {
    std::ifstream in(path);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        uint64_t frame = 0;
        if (!(fields >> frame)) continue; // comments and blank lines
        std::string rest;
        std::getline(fields, rest);
        out << frame + by << rest << "\n";
    }
    return out.str();
}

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
    if (!engine.LoadSceneNow(Constants::MenuScene)) {
        state.SkipWithError("no menu scene");
        return;
    }
    for (int i = 0; i < 10; ++i) engine.Step(Host::Engine::kHeadlessFrame);
    std::string error;
    const std::string path = engine.AssetPath(std::string("input/") + script);
    if (!engine.Service<Host::Input>().LoadScriptText(ShiftedScript(path, engine.FrameCount()), path, error) ||
        !engine.LoadSceneNow(Constants::MainGameScene)) {
        state.SkipWithError(("no play scene: " + error).c_str());
        return;
    }
    for (int i = 0; i < warmUp; ++i) engine.Step(Host::Engine::kHeadlessFrame);
    // The play scene hides the banner; put it up as the result popups do.
    if (auto* ads = VelmoGame::DaxAdsManager::Instance()) ads->ShowBanner("game");
    engine.Step(Host::Engine::kHeadlessFrame);
    Host::LocalMobileAds* banner = engine.Service<Host::Ads>().LocalFirst();
    if (!banner || !banner->BannerVisible()) {
        state.SkipWithError("no banner up: the start-up object did not configure the ads");
        return;
    }
    Bench::StepFrames(state, engine);
    // The timed frames are play only while the script keeps the hero alive through them.
    const Torvik* hero = engine.FindObjectOfType<Torvik>();
    if (!hero || hero->IsDeath()) state.SkipWithError("the hero died during the timed frames");
}

void BM_Stage1_1Frame(benchmark::State& state, bool drawing) {
    LevelFrames(state, 1, "stage1_1_finish.txt", 120, drawing);
}

// World 2's Stage2 (level 5, frames 1200 to 1800: the frog, the icicle, the wide water's three
// platforms).
void BM_Stage2Frame(benchmark::State& state) { LevelFrames(state, 5, "stage2_finish.txt", 1200, false); }
BENCHMARK(BM_Stage2Frame)->Unit(benchmark::kMicrosecond)->Iterations(600);
// Stage3 (level 6), with the most hazards (8, as Stage4): frames 900 to 1500, the ledge
// with its snail, the jump down and the rock before the wide water.
void BM_Stage3Frame(benchmark::State& state) { LevelFrames(state, 6, "stage3_finish.txt", 900, false); }
BENCHMARK(BM_Stage3Frame)->Unit(benchmark::kMicrosecond)->Iterations(600);
// Stage4 (level 7), the world's longest (240 cells) and most crowded level (8 enemies, 8
// hazards): frames 1700 to 2300, the wide water's three platforms, the drusk and the boulder.
void BM_Stage4Frame(benchmark::State& state) { LevelFrames(state, 7, "stage4_finish.txt", 1700, false); }
BENCHMARK(BM_Stage4Frame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// A fixed number of frames: steady play on the way through the level, before its finish.
// The headless program's frame (nothing drawn), and the same frame drawn into the off-screen
// surface as for a screenshot.
BENCHMARK_CAPTURE(BM_Stage1_1Frame, headless, false)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_Stage1_1Frame, drawn, true)->Unit(benchmark::kMicrosecond)->Iterations(600);

// World 3: Stage8 is its longest level (270 cells), timed over the sky passage (frames 2200 to
// 2800: the lift, the sky walk with its walker and circling vurlo, the camera's path switch);
// Stage7 its most crowded (10 enemies, 9 hazards, three platforms in one lake), timed over the
// lake (frames 1800 to 2400: both moving platforms and the dropping one, the fairy following,
// fireballs in flight); Stage9's boss fight (frames 3600 to 3900: the boss's stones, the axes,
// the burst into its pieces).
void BM_Stage8Frame(benchmark::State& state) { LevelFrames(state, 11, "stage8_finish.txt", 2200, false); }
void BM_Stage7Frame(benchmark::State& state) { LevelFrames(state, 10, "stage7_finish.txt", 1800, false); }
void BM_Stage9BossFrame(benchmark::State& state) { LevelFrames(state, 12, "stage9_finish.txt", 3600, false); }
BENCHMARK(BM_Stage8Frame)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_Stage7Frame)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_Stage9BossFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

// World 4: Stage12 is its longest (285 cells) and most crowded level (14 enemies, 11 hazards),
// timed over its lake (frames 1800 to 2400: two moving and two dropping platforms, the drusk);
// Stage13's boss fight (frames 4000 to 4300: 10 hits, a stone every 1.8 s).
void BM_Stage12Frame(benchmark::State& state) { LevelFrames(state, 15, "stage12_finish.txt", 1800, false); }
void BM_Stage13BossFrame(benchmark::State& state) { LevelFrames(state, 16, "stage13_finish.txt", 4000, false); }
BENCHMARK(BM_Stage12Frame)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_Stage13BossFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

// World 5: Stage16 is the longest level so far (300 cells) with the most enemies (16) and
// hazards (13), timed over its 21-cell lake (frames 1800 to 2400); Stage14 the most crowded per
// cell (15 enemies and 13 hazards on 260 cells), over its lake (frames 1700 to 2300: two moving
// platforms out of step, the sinking one between); Stage17's boss fight (frames 3700 to 4000:
// 11 hits, a stone every 1.6 s, the burst).
void BM_Stage16Frame(benchmark::State& state) { LevelFrames(state, 19, "stage16_finish.txt", 1800, false); }
void BM_Stage14Frame(benchmark::State& state) { LevelFrames(state, 17, "stage14_finish.txt", 1700, false); }
BENCHMARK(BM_Stage14Frame)->Unit(benchmark::kMicrosecond)->Iterations(600);
void BM_Stage17BossFrame(benchmark::State& state) { LevelFrames(state, 20, "stage17_finish.txt", 3700, false); }
BENCHMARK(BM_Stage16Frame)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_Stage17BossFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

} // namespace

