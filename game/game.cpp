#include "game/game.hpp"

#include <filesystem>

#include "game/play/foundation/constants.hpp"
#include "game/play/level/game_manager.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "game/shell/main_screens.hpp"
#include "host/core/log.hpp"
#include "host/pools/pools.hpp"
#include "host/storage/player_settings.hpp"

namespace Game {

const char* FirstScene(const Host::AppOptions& options) {
    return options.level ? Constants::MainGameScene : kFirstScene;
}

Host::AppLimits FlagLimits() { return {.maxLevel = GameManager::kLevelCount}; }

std::string CheckOptions(Host::Engine& engine, const Host::AppOptions& options) {
    if (!options.level) return {};
    const int level = *options.level;
    const std::string name = GameManager::LevelTemplate(level);
    if (engine.LoadTemplate(name)) return {};
    const std::string file = engine.AssetPath("resources/" + name + ".template.json");
    const bool there = std::filesystem::exists(file);
    return "--level " + std::to_string(level) + ": level " + std::to_string(level) +
           " cannot be played: its level template '" + name + "' " +
           (there ? "could not be read (" : "does not exist yet (") + file + ")";
}

void Setup(Host::Engine& engine, const Host::AppOptions& options) {
    // Made now, so that each scene's pools are prewarmed from its first load (assets/pools.json).
    engine.Service<Host::Pools>();
    // --level N plays level N: it becomes the highest unlocked level before the play scene loads.
    // A new player skips the menu this way, so the menu's first-run set-up (10 lives) runs here.
    if (options.level) {
        V_MenuManager::FirstRunSetUp();
        engine.Service<Host::PlayerSettings>().SetInt(GameSharedPref::kMaxLevel, *options.level);
    }
}

} // namespace Game
