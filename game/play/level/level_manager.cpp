/*
 * Applies one level's settings when it starts, handing each value to the object that uses it. An
 * object that is not there is skipped, and the rest is still applied.
 */
#include "game/play/level/level_manager.hpp"

#include "game/play/camera/camera_script.hpp"
#include "game/play/level/game_manager.hpp"
#include "game/play/hero/life_bars.hpp"
#include "game/play/audio/sound_utils.hpp"
#include "host/core/registry.hpp"

HOST_REGISTER(LevelManager, "LevelManager", HOST_FIELD(numberBars), HOST_FIELD(cameraStartPosition),
              HOST_FIELD(cameraStartPositionIpX), HOST_FIELD(cameraStartPositionIPad), HOST_FIELD(Bg),
              HOST_FIELD(MusicType));

void LevelManager::OnStart() {
    if (auto* bar = LifeBars::Instance()) {
        // The bar gets its length before its timer is started, so the countdown begins from this
        // level's value.
        bar->SetBars(numberBars);
        bar->RunBarsTimer();
    }
    if (auto* camera = CameraPath::CameraScript::Main()) camera->SetCamera(cameraStartPosition);
    if (auto* manager = GameManager::Instance()) manager->ShowBg(Bg);
    MusicUtils::MusicSea();
}

void LevelManager::PlayAgainMusic() { MusicUtils::MusicSea(); }
