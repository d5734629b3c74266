/*
 * Carries out the hero's death: it records it, switches music, controls and life bar over to the
 * stopped state, and opens the popup.
 */
#include "game/play/torvik.hpp"

#include "framework/character/character.hpp"
#include "game/play/game_shared_pref.hpp"
#include "game/play/life_bars.hpp"
#include "game/play/shell_calls.hpp"
#include "game/play/sound_manager.hpp"
#include "game/play/sound_utils.hpp"
#include "game/play/torvik_controller.hpp"
#include "host/registry.hpp"

HOST_REGISTER(Torvik, "Torvik", HOST_FIELD(character), HOST_FIELD(anim), HOST_FIELD(box2D));

void Torvik::Death() {
    // Later calls end here, so the death total goes up once per hero object unless IsDeath is
    // reset.
    if (IsDeath) return;
    IsDeath = true;
    GameSharedPref::SetTotalDeath();
    if (auto* sound = Pelmora::SoundManager::Instance()) sound->StopAllMusic();
    SoundUtils::TorvikDeath();
    if (character) character->Enabled(false);
    if (anim) anim->Play("DEATH");
    if (auto* controller = TorvikController::Instance()) controller->IsController = false;
    if (auto* bar = LifeBars::Instance()) bar->_isStop = true;
    Game::ShellCalls::Current().ShowSaveLifePopup();
}
