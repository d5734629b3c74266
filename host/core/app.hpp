#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// What the layers above allow of a flag's value: the game knows how many levels it has.
struct AppLimits {
    int maxLevel = std::numeric_limits<int>::max();
};

// One flag of the program; `value` names its argument ("N", "FILE"), empty for a switch.
struct AppFlag {
    std::string_view name;
    std::string_view value;
    std::string_view shortName; // another spelling ("-h"), or empty
    // Stores the value in the options; false, with `error` set, when the value is refused.
    bool (*apply)(AppOptions& options, const std::string& value, const AppLimits& limits, std::string& error);
};

// Every flag the parser accepts, in the order the usage lists them; the help is written from it.
std::span<const AppFlag> AppFlags();

// Parses the program's flags; nullopt (with `error` set) on an unknown flag, a missing value
// or a value out of range (a number that does not fit is out of range too).
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error,
                                          const AppLimits& limits = {});
// The one-paragraph synopsis of every flag, for error messages and the top of the help.
std::string AppUsage(const std::string& program);

// Hooks through which the layers above set the program up.
struct AppHooks {
    std::string defaultScene;
    // Runs once the engine exists, before `setup`: a non-empty text refuses the run (logged as
    // an error, exit code 2) before anything is stored or shown.
    std::function<std::string(Engine&, const AppOptions&)> check;
    // Runs once the engine exists, before the first scene loads.
    std::function<void(Engine&, const AppOptions&)> setup;
};

// Runs the main loop: with a display, real-time frames until quit; headless (or without a
// display), fixed 1/60 s frames, for --frames frames when given, else until SIGINT or SIGTERM.
int RunApp(const AppOptions& options, const AppHooks& hooks);

// Called by the presentation layer to open its window when the program is not headless.
using WindowStarter = std::function<bool(Engine&, const AppOptions&)>;
void SetWindowStarter(WindowStarter starter);
// The default starter: opens the 1280x720 window and the input devices.
bool StartWindow(Engine& engine, const AppOptions& options);

bool DisplayAvailable();

} // namespace Host
