/*
 * Ends the level on the player's first entry: it silences the music, takes control from the
 * player, stops the camera and the energy bar, stores the progress and brings up the win popup
 * after a delay. The finished_ flag keeps a second entry from storing progress or queuing the
 * popup again.
 */
#include "game/play/level/finish.hpp"

#include "game/play/camera/camera_script.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "game/play/hero/life_bars.hpp"
#include "game/play/foundation/shell_calls.hpp"
#include "game/play/audio/sound_manager.hpp"
#include "game/play/audio/sound_utils.hpp"
#include "game/play/foundation/tags.hpp"
#include "game/play/hero/torvik.hpp"
#include "game/play/hero/torvik_controller.hpp"
#include "host/physics/collider2d.hpp"
#include "host/core/registry.hpp"

HOST_REGISTER(Finish, "Finish");

namespace {

bool IsPlayer(Host::Collider2D& other) { return other.GameObject().CompareTag(Tags::Player); }

} // namespace

bool Finish::IsWorldEnd(int newMaxLevel) {
    // Every fourth value from 5 to 29 counts as a world's end; 6 or 33 does not.
    switch (newMaxLevel) {
    case 5: case 9: case 13: case 17: case 21: case 25: case 29: return true;
    default: return false;
    }
}

void Finish::OnTriggerEnter2D(Host::Collider2D& other) {
    if (finished_ || !IsPlayer(other)) return;
    finished_ = true;
    if (auto* sound = Pelmora::SoundManager::Instance()) sound->StopAllMusic();
    SoundUtils::TorvikFinish();
    if (auto* controller = TorvikController::Instance()) controller->DisableController();
    if (auto* camera = CameraPath::CameraScript::Main()) camera->StopCamera();
    if (auto* hero = Torvik::Instance()) hero->IsSkateBoard(true);
    // A finished hero must not die of an empty bar while the win popup comes up.
    if (auto* bar = LifeBars::Instance()) {
        bar->_isStop = true;
        bar->StopBarsTimer();
    }
    GameSharedPref::SetMaxLevel();
    Game::ShellCalls::Current().ShowInter("win");
    // Read after SetMaxLevel so that it reflects this finish, and captured by value for the
    // delayed call.
    int newMax = GameSharedPref::GetMaxLevel();
    // The popup comes after 3 s; at a world's end the area-clear sound plays then and the popup
    // follows 4 s later, at 7 s.
    Invoke(3, [this, newMax] {
        if (IsWorldEnd(newMax)) {
            SoundUtils::TorvikAreaClear();
            Invoke(4, [] { Game::ShellCalls::Current().ShowWinPopup(); });
        } else {
            Game::ShellCalls::Current().ShowWinPopup();
        }
    });
}
