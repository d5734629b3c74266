/*
 * Routes the level's popup and ad requests to the shell's popups and ad manager. Each override
 * runs the base version first and then the real call.
 */
#include "game/shell/shell_play_calls.hpp"

#include "game/shell/dax_ads_manager.hpp"
#include "game/shell/game_popups.hpp"
#include "host/core/registry.hpp"

HOST_REGISTER(ShellPlayCalls, "ShellPlayCalls");

void ShellPlayCalls::OnCreate() { Game::ShellCalls::Register(this); }
// Paired with OnCreate so that the registered pointer does not outlive this component.
void ShellPlayCalls::OnDestroy() { Game::ShellCalls::Unregister(this); }

void ShellPlayCalls::ShowSaveLifePopup() {
    Game::ShellCalls::ShowSaveLifePopup();
    PopupSaveLife::Instance()->Show();
}

void ShellPlayCalls::ShowWinPopup() {
    Game::ShellCalls::ShowWinPopup();
    V_PopupWin::Instance()->Show();
}

void ShellPlayCalls::ShowBanner(const std::string& action) {
    Game::ShellCalls::ShowBanner(action);
    VelmoGame::DaxAdsManager::Instance()->ShowBanner(action);
}

void ShellPlayCalls::ShowInter(const std::string& action) {
    Game::ShellCalls::ShowInter(action);
    VelmoGame::DaxAdsManager::Instance()->ShowInter(action);
}
