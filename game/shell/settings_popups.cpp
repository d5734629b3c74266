/*
 * Connects the buttons of the settings and rating popups to sounds, switches, web pages and the
 * shared popup frame. The rating prompt opens itself: when a RatePanelUI starts, it asks Due,
 * which combines counters of this process with the loaded configuration and the stored answer.
 * PopupRate writes that answer, and Due reads it back through the same settings store.
 */
#include "game/shell/settings_popups.hpp"

#include <string>

#include "game/play/audio/sound_manager.hpp"
#include "game/play/audio/sound_utils.hpp"
#include "game/play/foundation/constants.hpp"
#include "game/shell/detail/switch_labels.hpp"
#include "game/shell/velmo_execute.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"
#include "host/platform/open_url.hpp"
#include "host/storage/player_settings.hpp"

HOST_REGISTER(V_PopupSetting, "V_PopupSetting", HOST_FIELD(PopupBase), HOST_FIELD(TxtMusic), HOST_FIELD(TxtSound), HOST_BUTTON(Show),
              HOST_BUTTON(OnClickMusic), HOST_BUTTON(OnClickSound), HOST_BUTTON(OnClickRateUs),
              HOST_BUTTON(OnClickResetGame), HOST_BUTTON(OnClickExit));
HOST_REGISTER(B_PopupSettings, "B_PopupSettings", HOST_FIELD(PopupBase), HOST_BUTTON(Hide),
              HOST_BUTTON(OnClickMoreGame), HOST_BUTTON(OnClickRateUs));
HOST_REGISTER(PopupRate, "PopupRate", HOST_FIELD(PopupBase), HOST_BUTTON(Hide), HOST_BUTTON(OnClickRate));
HOST_REGISTER(RatePanelUI, "RatePanelUI");

namespace {

Host::PlayerSettings& Store() { return Host::Engine::Get().Service<Host::PlayerSettings>(); }

} // namespace

// ------------------------------------------------------------------ switches

void V_PopupSetting::Show() {
    if (PopupBase) PopupBase->Show();
    VelmoGame::detail::ShowSwitches(TxtMusic, TxtSound);
}

void V_PopupSetting::OnClickMusic() {
    SoundUtils::Click();
    // True means a sound manager exists, not that music is now on; that is what makes the
    // unchecked Instance() call here valid.
    if (VelmoGame::detail::ToggleMusic(TxtMusic)) Pelmora::SoundManager::Instance()->PlayMusic(MusicUtils::GetMusicMenu());
}

void V_PopupSetting::OnClickSound() {
    SoundUtils::Click();
    VelmoGame::detail::ToggleSound(TxtSound);
}

void V_PopupSetting::OnClickRateUs() { SoundUtils::Click(); }

void V_PopupSetting::OnClickExit() {
    SoundUtils::Click();
    if (PopupBase) PopupBase->Hide();
}

// ------------------------------------------------------------------ menu settings

void B_PopupSettings::Show() {
    if (PopupBase) PopupBase->Show();
}

void B_PopupSettings::Hide() {
    SoundUtils::Click();
    if (PopupBase) PopupBase->Hide();
}

void B_PopupSettings::OnClickMoreGame() {
    SoundUtils::Click();
    Host::OpenURL(Constants::StoreUrl);
}

void B_PopupSettings::OnClickRateUs() {
    SoundUtils::Click();
    Host::OpenURL(Constants::GameUrl);
}

// ------------------------------------------------------------------ rate-us

void PopupRate::Show() {
    if (PopupBase) PopupBase->Show();
}

void PopupRate::Hide() {
    SoundUtils::Click();
    if (PopupBase) PopupBase->Hide();
}

void PopupRate::OnClickRate() {
    SoundUtils::Click();
    // The choice is stored before the page opens, so Due answers false from then on whatever the
    // player does there.
    Store().SetInt(kRate, 1);
    Host::OpenURL(Constants::GameUrl);
    if (PopupBase) PopupBase->Hide();
}

bool RatePanelUI::Due() {
    const auto& store = VelmoGame::VelmoExecute::StoreData();
    // The store data is tested first because it stays empty until a configuration with GameData is
    // loaded. With store->Rate at 5, a Rate of 4 is not due and 5 is.
    return store && !IsShow && Store().GetInt(PopupRate::kRate) == 0 && Rate >= store->Rate;
}

// Due is checked just once per panel, so results counted later take effect when another
// RatePanelUI starts.
void RatePanelUI::OnStart() {
    if (!Due()) return;
    // The flag is static, so panels started later in this process find the prompt already shown.
    IsShow = true;
    PopupRate::Instance()->Show();
}
