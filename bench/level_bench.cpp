// One frame of the first level in steady play, headless: the app started from its menu (the
// start-up object with the built-in configuration and the ad networks' stand-ins), then the play
// scene with its HUD and a banner up, the path camera, the level's objects and the hero played by
// the level's committed finish script (frames 120 to 720: eggs, water, the first snail, rock and
// walker, axes in flight).
#include <benchmark/benchmark.h>

#include <string>

#include "frame_loop.hpp"
#include "game/game.hpp"
#include "game/play/foundation/constants.hpp"
#include "game/shell/dax_ads_manager.hpp"
#include "host/ads/ads.hpp"
#include "host/core/engine.hpp"
#include "host/input/input.hpp"
#include "host/core/layers.hpp"
#include "host/render/renderer.hpp"

namespace {

void BM_Stage1_1Frame(benchmark::State& state, bool drawing) {
    constexpr int kWarmUp = 120; // the level's start, its first pooled objects and sounds
    Host::EngineConfig config;
    config.dataDir = ":memory:";
    config.seed = 1;
    Host::Engine engine(config);
    Host::Layers::LoadFromFile(engine.AssetPath("layers.json"));
    Host::AppOptions options;
    options.level = 1;
    Game::Setup(engine, options);
    engine.Service<Host::Renderer>().Drawing(drawing);
    if (!engine.LoadSceneNow(Constants::MenuScene)) {
        state.SkipWithError("no menu scene");
        return;
    }
    for (int i = 0; i < 10; ++i) engine.Step(Host::Engine::kHeadlessFrame);
    std::string error;
    if (!engine.Service<Host::Input>().LoadScript(engine.AssetPath("input/stage1_1_finish.txt"), error) ||
        !engine.LoadSceneNow(Constants::MainGameScene)) {
        state.SkipWithError(("no play scene: " + error).c_str());
        return;
    }
    for (int i = 0; i < kWarmUp; ++i) engine.Step(Host::Engine::kHeadlessFrame);
    // The play scene hides the banner; put it up as the result popups do.
    if (auto* ads = VelmoGame::DaxAdsManager::Instance()) ads->ShowBanner("game");
    engine.Step(Host::Engine::kHeadlessFrame);
    Host::LocalMobileAds* banner = engine.Service<Host::Ads>().LocalFirst();
    if (!banner || !banner->BannerVisible()) {
        state.SkipWithError("no banner up: the start-up object did not configure the ads");
        return;
    }
    Bench::StepFrames(state, engine);
}
// A fixed number of frames: steady play on the way through the level, before its finish.
// The headless program's frame (nothing drawn), and the same frame drawn into the off-screen
// surface as for a screenshot.
BENCHMARK_CAPTURE(BM_Stage1_1Frame, headless, false)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK_CAPTURE(BM_Stage1_1Frame, drawn, true)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace

