/*
 * Turns the stored highest level into a template name and sets up the play scene from it. The
 * constructor fills the name table, so it is ready when creation reads it. Creation then either
 * switches to the end scene and stops, or loads the template, prepares the camera paths and hands
 * over the hero's character. The other methods wait for calls from components such as LevelManager
 * and GotoSky.
 */
#include "game/play/level/game_manager.hpp"

#include "framework/core/character.hpp"
#include "framework/core/character_loader.hpp"
#include "game/play/camera/editor_setup.hpp"
#include "game/play/foundation/constants.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "game/play/util/prefap_utils.hpp"
#include "game/play/foundation/shell_calls.hpp"
#include "game/play/foundation/tags.hpp"
#include "game/play/hero/torvik.hpp"
#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

HOST_REGISTER(GameManager, "GameManager", HOST_FIELD(BgList), HOST_FIELD(fade), HOST_FIELD(characterLoader));

GameManager::GameManager() {
    for (int level = 1; level <= kLevelCount; ++level) levels[level - 1] = LevelTemplate(level);
}

std::string GameManager::LevelTemplate(int level) {
    if (level <= 3) return "Stage1_" + std::to_string(level);
    // Level 4 has no suffix, and from level 5 on the number lags by three: 5 gives "Stage2" and 33
    // gives "Stage30".
    if (level == 4) return "Stage1";
    return "Stage" + std::to_string(level - 3);
}

std::string_view GameManager::TemplateFor(int maxLevel) const {
    // The empty view is the signal for OnCreate to go to the end scene, and it keeps the index
    // below inside the table.
    if (maxLevel > kLevelCount) return {};
    if (maxLevel < 1) maxLevel = 1;
    return levels[maxLevel - 1];
}

void GameManager::OnCreate() {
    SingletonGame<GameManager>::OnCreate();
    Host::Engine& engine = GameObject().GetEngine();
    int maxLevel = GameSharedPref::GetMaxLevel();
    std::string_view name = TemplateFor(maxLevel);
    if (name.empty()) {
        // Past the last level there is nothing to play here.
        engine.LoadScene(Constants::EndGameScene);
        return;
    }
    if (!PrefapUtils::LoadTemplate(name, true, nullptr))
        Host::Log::Error("GameManager: no level template '" + std::string(name) + "'");
    // Every path of the level (the sky passage switches to path 1), before its first frame.
    for (auto* setup : engine.FindObjectsOfType<CameraPath::EditorSetup>()) setup->AddCurves();

    // Comes after the template is loaded, so that a player object it brings can be found.
    if (Host::GameObject* player = engine.FindWithTag(Tags::Player)) {
        if (!characterLoader) characterLoader = engine.FindObjectOfType<Kinetra::CharacterLoader>();
        auto* character = player->GetComponent<Kinetra::Character>();
        if (characterLoader && character) characterLoader->SetCharacter(character);
    }
    Game::ShellCalls::Current().ShowBanner("");
}

void GameManager::ShowBg(std::string_view bg) {
    for (auto& obj : BgList)
        if (obj && obj->Name() == bg) obj->SetActive(true);
}

void GameManager::GameOver() {
    if (auto* hero = Torvik::Instance()) hero->Death();
}

void GameManager::ShowFadeCaamera() {
    if (!fade) return;
    fade->SetActive(true);
    Invoke(0.3f, [this] {
        // The reference is tested again because 0.3 s pass before this runs.
        if (fade) fade->SetActive(false);
    });
}
