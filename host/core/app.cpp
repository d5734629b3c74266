/*
 * Turns command-line arguments into AppOptions through one flag table, then builds the engine and
 * steps it until a signal, a quit request or the frame limit ends the loop. The parser and the
 * usage text both walk kFlags, so a new entry there reaches both. RunApp falls back to headless
 * when there is no display or the window starter fails. The stop flag and the window starter are
 * shared by the whole process, so a starter must be set before RunApp reaches its window step.
 * RunApp returns 2 when the run is refused before its first frame, 1 when the screenshot cannot be
 * saved, else 0.
 */
#include "host/core/app.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <thread>
#include <vector>

#include "host/input/input.hpp"
#include "host/core/layers.hpp"
#include "host/core/log.hpp"
#include "host/render/renderer.hpp"

namespace Host {
namespace {
// A signal handler may portably write little more than this type. The main loop reads it between
// frames, so a step in progress is finished first.
volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }
// A static inside a function is built on the first call, so a starter can be set from another
// file's static initialiser without depending on initialisation order.
WindowStarter& Starter() {
    static WindowStarter s = StartWindow;
    return s;
}

// The two range results stay apart so that NumberFlag can name the bound that was broken.
enum class Whole { Ok, NotANumber, TooLarge, TooSmall };

// All of `text` as a decimal whole number of type T.
template <class T>
Whole ReadWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars leaves `out` alone here, so the sign is what tells the side. For an int,
    // "99999999999" is TooLarge and "-99999999999" TooSmall.
    if (ec == std::errc::result_out_of_range) return text.starts_with('-') ? Whole::TooSmall : Whole::TooLarge;
    // Text left over after the digits is refused, as in "12x"; an empty text fails with
    // invalid_argument.
    if (ec != std::errc() || ptr != end) return Whole::NotANumber;
    return Whole::Ok;
}

// A number that does not fit T is refused as out of range: a silent wrap would play
// another level or run another number of frames than asked for.
template <class T>
bool NumberFlag(std::string_view flag, const std::string& text, T min, T max, T& out, std::string& error) {
    // Parsed into a local, so `out` keeps its value when the text is refused.
    T v{};
    Whole w = ReadWhole(text, v);
    if (w == Whole::Ok && v < min) w = Whole::TooSmall;
    if (w == Whole::Ok && v > max) w = Whole::TooLarge;
    if (w == Whole::Ok) {
        out = v;
        return true;
    }
    std::string range;
    // With a real upper limit the message gives both ends: a maxLevel of 12 and the text "13" give
    // "from 1 to 12". Without one, only the broken end is named, and text that is no number gets
    // the lower one.
    if (max != std::numeric_limits<T>::max())
        range = "from " + std::to_string(min) + " to " + std::to_string(max);
    else if (w == Whole::TooLarge)
        range = "of at most " + std::to_string(max);
    else
        range = "of at least " + std::to_string(min);
    error = std::string(flag) + " needs a whole number " + range + ", not '" + text + "'";
    return false;
}

// With TORVIK_FRAME_TIMES set, the time each frame's step takes (without the wait for the next
// frame) is kept and summed up in one line at exit. Room for the last kCapacity frames is taken
// up front, so that keeping them allocates nothing per frame.
class FrameTimes {
public:
    // 65536 frames, about 18 minutes at 60 frames a second.
    static constexpr size_t kCapacity = 1 << 16;
    FrameTimes() {
        const char* env = std::getenv("TORVIK_FRAME_TIMES");
        // Unset, empty and exactly "0" leave the timing off; other values turn it on.
        if (!env || !*env || std::string_view(env) == "0") return;
        on_ = true;
        ms_.reserve(kCapacity);
    }
    void Add(std::chrono::steady_clock::duration spent) {
        if (!on_) return;
        const float ms = std::chrono::duration<float, std::milli>(spent).count();
        // Once full, the vector serves as a ring: next_ starts at 0, where the oldest time lies,
        // so each new time replaces the oldest one kept.
        if (ms_.size() < kCapacity)
            ms_.push_back(ms);
        else
            ms_[next_++ % kCapacity] = ms;
    }
    void Report() {
        if (!on_ || ms_.empty()) return;
        // Sorting in place loses the ring's order, so this belongs after the last Add.
        std::sort(ms_.begin(), ms_.end());
        // The index is cut down to a whole number: with 100 frames, 0.95 * 99 = 94.05 picks
        // element 94.
        auto at = [&](double q) { return ms_[static_cast<size_t>(q * static_cast<double>(ms_.size() - 1))]; };
        char line[160];
        std::snprintf(line, sizeof line, "Frame times over %zu frames: median %.2f ms, 95th percentile %.2f ms, worst %.2f ms",
                      ms_.size(), static_cast<double>(at(0.5)), static_cast<double>(at(0.95)),
                      static_cast<double>(ms_.back()));
        Log::Info(line);
    }

private:
    bool on_ = false;
    size_t next_ = 0;
    std::vector<float> ms_;
};

// Returns true so that a text flag can store its value and accept it in one expression.
bool Text(std::string& out, const std::string& value) {
    out = value;
    return true;
}

// Lambdas without captures convert to the plain function pointer in AppFlag, which lets the table
// be constexpr. For a switch, the assignment itself yields the true that means accepted.
constexpr std::array kFlags = {
    AppFlag{"--headless", "", "",
            [](AppOptions& o, const std::string&, const AppLimits&, std::string&) { return o.headless = true; }},
    AppFlag{"--scene", "NAME", "",
            [](AppOptions& o, const std::string& v, const AppLimits&, std::string&) { return Text(o.scene, v); }},
    AppFlag{"--level", "N", "",
            [](AppOptions& o, const std::string& v, const AppLimits& limits, std::string& error) {
                int n = 0;
                if (!NumberFlag("--level", v, 1, limits.maxLevel, n, error)) return false;
                o.level = n;
                return true;
            }},
    AppFlag{"--frames", "N", "",
            [](AppOptions& o, const std::string& v, const AppLimits&, std::string& error) {
                long n = 0;
                // Zero is accepted: the scene still loads, but the loop ends before its first
                // step.
                if (!NumberFlag("--frames", v, 0L, std::numeric_limits<long>::max(), n, error)) return false;
                o.frames = n;
                return true;
            }},
    AppFlag{"--input", "FILE", "",
            [](AppOptions& o, const std::string& v, const AppLimits&, std::string&) { return Text(o.inputFile, v); }},
    AppFlag{"--screenshot", "FILE", "",
            [](AppOptions& o, const std::string& v, const AppLimits&, std::string&) { return Text(o.screenshot, v); }},
    AppFlag{"--data-dir", "DIR", "",
            [](AppOptions& o, const std::string& v, const AppLimits&, std::string&) { return Text(o.dataDir, v); }},
    AppFlag{"--assets", "DIR", "",
            [](AppOptions& o, const std::string& v, const AppLimits&, std::string&) { return Text(o.assetRoot, v); }},
    AppFlag{"--seed", "N", "",
            [](AppOptions& o, const std::string& v, const AppLimits&, std::string& error) {
                uint64_t n = 0;
                // from_chars takes no minus sign for an unsigned type, so "-1" is refused as not a
                // number instead of wrapping.
                if (!NumberFlag("--seed", v, uint64_t{0}, std::numeric_limits<uint64_t>::max(), n, error))
                    return false;
                o.seed = n;
                return true;
            }},
    AppFlag{"--help", "", "-h",
            [](AppOptions& o, const std::string&, const AppLimits&, std::string&) { return o.help = true; }},
};
} // namespace

void SetWindowStarter(WindowStarter starter) { Starter() = std::move(starter); }

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display. No connection is tried here.
    return (x && *x) || (w && *w);
}

std::span<const AppFlag> AppFlags() { return kFlags; }

std::string AppUsage(const std::string& program) {
    constexpr size_t kWidth = 92;
    const std::string lead = "usage: " + program;
    // `out` gathers the whole text, while `line` mirrors only the current line to measure it.
    std::string out = lead, line = lead;
    for (const AppFlag& f : kFlags) {
        std::string item = " [" + std::string(f.name) + (f.value.empty() ? "" : " " + std::string(f.value)) + "]";
        // An item moves to the next line whole. For a program called "game", the line is 79
        // characters long after --input; --screenshot would make it 99, so it starts a new line,
        // indented to the width of the lead.
        if (line.size() + item.size() > kWidth) {
            out += "\n";
            line = std::string(lead.size(), ' ');
            out += line;
        }
        out += item;
        line += item;
    }
    return out + "\n";
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error,
                                          const AppLimits& limits) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto flag = std::find_if(kFlags.begin(), kFlags.end(), [&](const AppFlag& f) {
            return a == f.name || (!f.shortName.empty() && a == f.shortName);
        });
        if (flag == kFlags.end()) {
            error = "unknown flag '" + a + "'";
            return std::nullopt;
        }
        std::string value;
        if (!flag->value.empty()) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value (" + std::string(flag->value) + ")";
                return std::nullopt;
            }
            // The next argument is taken as it stands, even if it looks like a flag: "--scene
            // --headless" asks for a scene called "--headless". When a flag is repeated, its last
            // value wins.
            value = args[++i];
        }
        if (!flag->apply(o, value, limits, error)) return std::nullopt;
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
    // A seed of 0 given by the user is kept, since the optional tells it apart from no seed.
    cfg.seed = opts.seed ? *opts.seed
                         : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Engine engine(cfg);
    Layers::LoadFromFile(engine.AssetPath("layers.json"));
    if (hooks.check)
        if (std::string refusal = hooks.check(engine, opts); !refusal.empty()) {
            Log::Error(refusal);
            return 2;
        }
    // A bad script is refused before anything is stored or a window opens.
    if (!opts.inputFile.empty()) {
        std::string error;
        if (!engine.Service<Input>().LoadScript(opts.inputFile, error)) {
            Log::Error(error);
            return 2;
        }
    }

    // From here on both signals only set the flag, so the loop ends normally and the timing report
    // and screenshot still follow.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    if (hooks.setup) hooks.setup(engine, opts);
    if (!opts.headless && Starter() && !Starter()(engine, opts)) {
        Log::Warning("The window could not be opened: running headless");
        opts.headless = true;
    }

    // Asked for before the first step, because the screenshot is saved from the last frame after
    // the loop.
    if (!opts.screenshot.empty()) engine.Service<Renderer>().KeepLastFrame(true);
    // Nobody sees the frames of a headless run without a screenshot: lay them out, draw nothing.
    if (opts.headless && opts.screenshot.empty()) engine.Service<Renderer>().Drawing(false);

    // --scene wins over the default; with neither, no scene is loaded here.
    std::string scene = opts.scene.empty() ? hooks.defaultScene : opts.scene;
    if (!scene.empty() && !engine.LoadSceneNow(scene)) return 2;

    // Nothing on screen says that such a run goes on, or how it ends.
    if (opts.headless && !opts.frames) Log::Info("Running headless until stopped (Ctrl+C or SIGTERM)");

    const bool replay = !opts.inputFile.empty();
    long frames = 0;
    FrameTimes times;
    // Taken after the scene has loaded, so the first real-time step does not include the loading
    // time.
    auto last = std::chrono::steady_clock::now();
    while (!stopRequested && !engine.QuitRequested()) {
        // Tested before the step, so --frames 3 runs exactly three.
        if (opts.frames && frames >= *opts.frames) break;
        if (opts.headless) {
            auto start = std::chrono::steady_clock::now();
            // There is no sleep on this path: game time advances by a fixed amount per step,
            // however fast the machine runs them.
            engine.Step(Engine::kHeadlessFrame);
            times.Add(std::chrono::steady_clock::now() - start);
        } else {
            auto now = std::chrono::steady_clock::now();
            // Measured from one frame's start to the next, so it includes the sleep.
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            // A scripted run replays frame by frame, so a window plays it as headless does.
            engine.Step(replay ? Engine::kHeadlessFrame : dt);
            auto spent = std::chrono::steady_clock::now() - now;
            times.Add(spent);
            // About 1/60 s. A step of 5 ms is followed by a sleep of some 11.7 ms; a step over the
            // limit gets none, and the next dt grows to match.
            auto frame = std::chrono::microseconds(16667);
            if (spent < frame) std::this_thread::sleep_for(frame - spent);
        }
        ++frames;
    }
    times.Report();
    if (!opts.screenshot.empty() && !engine.Service<Renderer>().SaveScreenshot(opts.screenshot)) return 1;
    return 0;
}

} // namespace Host
