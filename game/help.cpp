/*
 * Builds the help text as one string: the usage synopsis from the host layer, then a fixed body
 * with the highest level number spliced in. It only puts text together and looks at no flag,
 * setting or folder. The body therefore has to be edited by hand whenever a flag, a key or a
 * storage path changes.
 */
#include "game/help.hpp"

#include "game/play/level/game_manager.hpp"
#include "host/core/app.hpp"

namespace Game {

// The caller's program name reaches only the synopsis; the body spells out its own names.
std::string Help(const std::string& program) {
    // The constant that also bounds --level, so the range shown follows a change in the level
    // count.
    const std::string last = std::to_string(GameManager::kLevelCount);
    // The chain of + starts from the std::string that AppUsage returns, since two bare literals
    // could not be added. Inside the raw literals line breaks, spaces and quotes are printed as
    // they stand, so a source comment or an extra indent placed there would show up in the help.
    // The first literal stops right before the number and the second carries on the same line.
    return Host::AppUsage(program) + R"(
Torvik, a side-scrolling platform game. Without --level or --scene it opens the main menu
("MenuScene"): Play leads to the map, whose Play starts the next level.

Flags:
  --level N          Play level N, 1 to )" + last + R"( (a level whose template does not exist yet is
                     refused), straight past the menu and the map; in a new data folder
                     the player starts with 10 lives, as from the menu. N becomes the stored highest level ("max_level") in the data
                     folder, replacing the stored one even when that is higher, and the play
                     scene plays the stored highest level; finishing it adds one to it.
  --scene NAME       Start in scene NAME (assets/scenes/NAME.scene.json, or one the game
                     registers) instead of the default; with --level, N is still stored.
  --headless         No window: fixed 1/60 s frames, nothing drawn unless --screenshot asks.
                     Without a display the program runs headless anyway. A headless run
                     without --frames runs until stopped (Ctrl+C or SIGTERM).
  --frames N         Stop after N frames.
  --input FILE       Replay a script of timed key, touch and axis events (assets/input/ has
                     one per level). Frames then step by 1/60 s, in a window too.
  --screenshot FILE  Write the last frame to FILE as a PNG when the run ends.
  --data-dir DIR     Keep the stored progress in DIR (see below); ":memory:" keeps nothing.
  --assets DIR       Read the game's data (scenes, resources, sounds) from DIR instead of
                     $TORVIK_ASSETS or the built-in assets folder.
  --seed N           Seed the random numbers (default: a new seed each run).
  -h, --help         Print this help and exit.

Stored progress (highest level, score, lives, weapons and items) is one file, settings.db, in
the data folder: DIR with --data-dir DIR; else $XDG_DATA_HOME/torvik when XDG_DATA_HOME is an
absolute path; else ~/.local/share/torvik. Without HOME either, nothing is kept.

Keys:
  Left, Right arrows walk (or the first controller's first stick)
  Z                  jump; held longer, the jump rises higher
  S                  fire while held, once the hero carries the stone axe or the fireball
  P                  pause or resume the hero's movement (the energy bar keeps draining)
  closing the window quits.

On-screen buttons (touch, or the left mouse button):
  bottom left        left and right arrows: walk
  bottom right       jump; left of it, fire (shown while the hero carries a weapon)
)";
}

} // namespace Game
