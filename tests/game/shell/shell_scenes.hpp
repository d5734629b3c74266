#pragma once
// The game's own scenes (menu, map, play, end) loaded from the assets in a headless engine with
// the program's set-up and stored settings in memory; the popups and screens are driven through
// their button handlers.
#include <gtest/gtest.h>

#include <string>

#include "game/game.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "game/shell/settings_popups.hpp"
#include "host/core/layers.hpp"
#include "host/core/test_scene.hpp"
#include "host/render/renderer.hpp"
#include "host/storage/player_settings.hpp"

namespace ShellTest {

class ShellScenes : public ::testing::Test {
protected:
    ShellScenes() : scene_(Config()) {
        Host::Engine& engine = scene_.GetEngine();
        Host::Layers::LoadFromFile(engine.AssetPath("layers.json"));
        engine.Service<Host::Renderer>().Drawing(false);
        Game::Setup(engine, Host::AppOptions{});
        // A new process.
        RatePanelUI::Rate = 0;
        RatePanelUI::IsShow = false;
    }

    Host::Engine& Engine() { return scene_.GetEngine(); }
    Host::PlayerSettings& Store() { return Engine().Service<Host::PlayerSettings>(); }
    int Stored(const char* key) { return Store().GetInt(key); }
    const std::string& SceneName() { return Engine().ActiveSceneName(); }
    template <class T> T* Find() { return Engine().FindObjectOfType<T>(); }
    void Step(int frames = 1) { scene_.Step(frames); }
    void Open(const char* scene) {
        ASSERT_TRUE(Engine().LoadSceneNow(scene)) << scene;
        Step();
    }
    // A player past the first run, at `maxLevel` with `lives`.
    void Player(int maxLevel, int lives) {
        Store().SetInt(GameSharedPref::kFirst, 1);
        Store().SetInt(GameSharedPref::kMaxLevel, maxLevel);
        Store().SetInt(GameSharedPref::kLife, lives);
    }

private:
    static Host::EngineConfig Config() {
        Host::EngineConfig c = Host::TestScene::InMemory();
        c.assetRoot = TORVIK_ASSETS_DIR;
        c.seed = 1;
        return c;
    }
    Host::TestScene scene_;
};

} // namespace ShellTest
