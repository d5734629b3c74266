/*
 * Takes the program from flags to exit code: classes are registered, the flags are parsed, and
 * then either help is printed or the game's hooks are handed to the host, whose result becomes the
 * exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/help.hpp"
#include "game/register_classes.hpp"
#include "host/core/app.hpp"

int main(int argc, char** argv) {
    Game::RegisterClasses();
    // Leaves out argv[0], the program name.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = Host::ParseAppOptions(args, error, Game::FlagLimits());
    if (!options) {
        std::fprintf(stderr, "torvik: %s\n%storvik --help says what each flag does.\n", error.c_str(),
                     Host::AppUsage("torvik").c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", Game::Help("torvik").c_str());
        return 0;
    }
    Host::AppHooks hooks;
    hooks.defaultScene = Game::FirstScene(*options);
    hooks.check = Game::CheckOptions;
    hooks.setup = Game::Setup;
    return Host::RunApp(*options, hooks);
}
