#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/core/engine.hpp"

namespace Host {

struct AppOptions {
    bool headless = false;
    std::string scene;
    std::optional<int> level;
    std::optional<long> frames;
    std::string inputFile;
    std::string screenshot;
    std::string dataDir;
    std::string assetRoot;
    std::optional<uint64_t> seed; // none: a new seed each run
    bool help = false;
};

// Parses the program's flags; nullopt (with `error` set) on a bad flag.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);
std::string AppUsage(const std::string& program);

// Hooks through which the layers above set the program up.
struct AppHooks {
    std::string defaultScene;
    // Runs once the engine exists, before the first scene loads.
    std::function<void(Engine&, const AppOptions&)> setup;
};

// Runs the main loop: with a display, real-time frames until quit; headless (or without a
// display), fixed 1/60 s frames, for --frames frames when given.
int RunApp(const AppOptions& options, const AppHooks& hooks);

// Called by the presentation layer to open its window when the program is not headless.
using WindowStarter = std::function<bool(Engine&, const AppOptions&)>;
void SetWindowStarter(WindowStarter starter);
// The default starter: opens the 1280x720 window and the input devices.
bool StartWindow(Engine& engine, const AppOptions& options);

bool DisplayAvailable();

} // namespace Host
