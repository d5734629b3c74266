#include "host/core/app.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "host/input/input.hpp"
#include "host/core/layers.hpp"
#include "host/core/log.hpp"
#include "host/render/renderer.hpp"

namespace Host {
namespace {
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }
WindowStarter& Starter() {
    static WindowStarter s = StartWindow;
    return s;
}

bool ParseNumber(const std::string& text, long long& out) {
    try {
        size_t pos = 0;
        out = std::stoll(text, &pos);
        return pos == text.size();
    } catch (...) {
        return false;
    }
}
} // namespace

void SetWindowStarter(WindowStarter starter) { Starter() = std::move(starter); }

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::string AppUsage(const std::string& program) {
    return "usage: " + program +
           " [--headless] [--scene NAME] [--level N] [--frames N] [--input FILE]\n"
           "       [--screenshot FILE] [--data-dir DIR] [--assets DIR] [--seed N]\n";
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto number = [&](long long& out, long long min) {
            std::string v;
            if (!value(v)) return false;
            if (!ParseNumber(v, out) || out < min) {
                error = a + " needs a whole number of at least " + std::to_string(min) + ", not '" + v + "'";
                return false;
            }
            return true;
        };
        long long n = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (a == "--input") { if (!value(o.inputFile)) return std::nullopt; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
        else if (a == "--assets") { if (!value(o.assetRoot)) return std::nullopt; }
        else if (a == "--frames") { if (!number(n, 0)) return std::nullopt; o.frames = static_cast<long>(n); }
        else if (a == "--level") { if (!number(n, 1)) return std::nullopt; o.level = static_cast<int>(n); }
        else if (a == "--seed") { if (!number(n, 0)) return std::nullopt; o.seed = static_cast<uint64_t>(n); }
        else {
            error = "unknown flag '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

int RunApp(const AppOptions& options, const AppHooks& hooks) {
    AppOptions opts = options;
    if (!opts.headless && !DisplayAvailable()) {
        Log::Info("No display found: running headless");
        opts.headless = true;
    }
    EngineConfig cfg;
    cfg.headless = opts.headless;
    cfg.assetRoot = opts.assetRoot;
    cfg.dataDir = opts.dataDir;
    cfg.seed = opts.seed ? *opts.seed
                         : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Engine engine(cfg);
    Layers::LoadFromFile(engine.AssetPath("layers.json"));

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    if (hooks.setup) hooks.setup(engine, opts);
    if (!opts.headless && Starter() && !Starter()(engine, opts)) {
        Log::Warning("The window could not be opened: running headless");
        opts.headless = true;
    }

    if (!opts.inputFile.empty()) {
        std::string error;
        if (!engine.Service<Input>().LoadScript(opts.inputFile, error)) {
            Log::Error(error);
            return 2;
        }
    }
    if (!opts.screenshot.empty()) engine.Service<Renderer>().KeepLastFrame(true);
    // Nobody sees the frames of a headless run without a screenshot: lay them out, draw nothing.
    if (opts.headless && opts.screenshot.empty()) engine.Service<Renderer>().Drawing(false);

    std::string scene = opts.scene.empty() ? hooks.defaultScene : opts.scene;
    if (!scene.empty() && !engine.LoadSceneNow(scene)) return 2;

    const bool replay = !opts.inputFile.empty();
    long frames = 0;
    auto last = std::chrono::steady_clock::now();
    while (!stopRequested && !engine.QuitRequested()) {
        if (opts.frames && frames >= *opts.frames) break;
        if (opts.headless) {
            engine.Step(Engine::kHeadlessFrame);
        } else {
            auto now = std::chrono::steady_clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            // A scripted run replays frame by frame, so a window plays it as headless does.
            engine.Step(replay ? Engine::kHeadlessFrame : dt);
            auto spent = std::chrono::steady_clock::now() - now;
            auto frame = std::chrono::microseconds(16667);
            if (spent < frame) std::this_thread::sleep_for(frame - spent);
        }
        ++frames;
    }
    if (!opts.screenshot.empty() && !engine.Service<Renderer>().SaveScreenshot(opts.screenshot)) return 1;
    return 0;
}

} // namespace Host
