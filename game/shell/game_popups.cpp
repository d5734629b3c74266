/*
 * Runs the pause menu, the timed offer to continue by watching a video, and the win, lose and game
 * over popups. PopupSaveLife decides how a lost try goes on: an earned reward reloads the main
 * game scene, while a timeout, an exit or a missing or failed video leads through CheckLose to the
 * lose or game over popup. The popups leave by loading a scene, except for resuming from pause,
 * and many of these steps first name an action to DaxAdsManager, which decides about the ad.
 */
#include "game/shell/game_popups.hpp"

#include <string>

#include "game/play/audio/sound_manager.hpp"
#include "game/play/audio/sound_utils.hpp"
#include "game/play/foundation/constants.hpp"
#include "game/play/progress/cache_utils.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "game/play/progress/life_and_score.hpp"
#include "game/shell/dax_ads_manager.hpp"
#include "game/shell/detail/switch_labels.hpp"
#include "game/shell/settings_popups.hpp"
#include "game/social/leader_store.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"

HOST_REGISTER(HudManager, "HudManager", HOST_BUTTON(OnClickPause));
HOST_REGISTER(V_PopupPause, "V_PopupPause", HOST_FIELD(PopupBase), HOST_FIELD(TxtMusic), HOST_FIELD(TxtSound),
              HOST_BUTTON(OnClickMusic), HOST_BUTTON(OnClickSound), HOST_BUTTON(OnClickResume),
              HOST_BUTTON(OnClickReplay), HOST_BUTTON(OnClickMenu));
HOST_REGISTER(PopupSaveLife, "PopupSaveLife", HOST_FIELD(Id), HOST_FIELD(PopupBase), HOST_FIELD(TxtTime),
              HOST_BUTTON(OnClickWatchAd), HOST_BUTTON(OnClickExit));
HOST_REGISTER(V_PopupWin, "V_PopupWin", HOST_FIELD(PopupBase), HOST_FIELD(TxtTime), HOST_FIELD(TxtScore),
              HOST_BUTTON(OnClickMenu));
HOST_REGISTER(V_PopupLose, "V_PopupLose", HOST_FIELD(PopupBase), HOST_FIELD(TxtTime), HOST_FIELD(TxtScore),
              HOST_FIELD(TxtLife), HOST_BUTTON(OnClickMenu), HOST_BUTTON(OnClickReload));
HOST_REGISTER(V_PopupGameOver, "V_PopupGameOver", HOST_FIELD(PopupBase), HOST_BUTTON(OnClickMenu));

namespace {

using VelmoGame::detail::SetText;

void Load(const char* scene) { Host::Engine::Get().LoadScene(scene); }
void TimeScale(float scale) { Host::Engine::Get().TimeScale(scale); }
// Dereferences the instance without a check, so the popups that call this need a DaxAdsManager to
// exist.
VelmoGame::DaxAdsManager& Ads() { return *VelmoGame::DaxAdsManager::Instance(); }

// A popup that is not in the scene, or that has no PopupBase set, counts as closed.
template <class Popup> bool Open(Popup* popup) { return popup && popup->PopupBase && popup->PopupBase->IsOpen(); }

template <class Popup> Popup* Existing() { return Host::Engine::Get().FindObjectOfType<Popup>(); }

void ResultLabels(const Host::Ref<Host::UILabel>& time, const Host::Ref<Host::UILabel>& score) {
    const LifeAndScore* counters = LifeAndScore::Instance();
    SetText(time, "Time: " + std::to_string(counters->totalTime()));
    SetText(score, "Score: " + std::to_string(counters->totalScore()));
}

} // namespace

// ------------------------------------------------------------------ HUD

void HudManager::OnClickPause() {
    // The result popups' backdrops cover the button; this keeps it shut under them also for a
    // press that reaches it another way.
    if (Open(Existing<PopupSaveLife>()) || Open(Existing<V_PopupWin>()) || Open(Existing<V_PopupLose>()) ||
        Open(Existing<V_PopupGameOver>()))
        return;
    // The click sounds only after the check, so a press that is refused stays silent.
    SoundUtils::Click();
    V_PopupPause::Instance()->Show();
}

// ------------------------------------------------------------------ pause

void V_PopupPause::Show() {
    if (PopupBase) PopupBase->Show();
    // Stops the game's time while the menu is up. Resume, replay and menu each set the scale back
    // to 1; a new way out of this popup must do the same, or the game would stay frozen.
    TimeScale(0);
    VelmoGame::detail::ShowSwitches(TxtMusic, TxtSound);
}

void V_PopupPause::OnClickMusic() {
    SoundUtils::Click();
    if (VelmoGame::detail::ToggleMusic(TxtMusic)) MusicUtils::MusicSea();
}

void V_PopupPause::OnClickSound() {
    SoundUtils::Click();
    VelmoGame::detail::ToggleSound(TxtSound);
}

void V_PopupPause::OnClickResume() {
    SoundUtils::Click();
    TimeScale(1);
    if (PopupBase) PopupBase->Hide();
}

void V_PopupPause::OnClickReplay() {
    SoundUtils::Click();
    TimeScale(1);
    Load(Constants::MainGameScene);
}

void V_PopupPause::OnClickMenu() {
    SoundUtils::Click();
    TimeScale(1);
    if (auto* sm = Pelmora::SoundManager::Instance()) sm->StopAllMusic();
    Ads().ShowInter("menu");
    Load(Constants::InfoGameScene);
}

// ------------------------------------------------------------------ continue

void PopupSaveLife::Show() {
    if (PopupBase) PopupBase->Show();
    SetText(TxtTime, std::to_string(_time));
    VelmoGame::DaxAdsManager& ads = Ads();
    // The event goes to all subscribers, so the id is compared with this popup's own. The handlers
    // only set a flag, and OnUpdate acts on it, which keeps scene loads and popup changes out of
    // the ad network's callback.
    rewarded_ = ads.RewardCallback.Subscribe(this, [this](int id) {
        if (id == Id) _isRecieve = true;
    });
    failed_ = ads.RewardFailedCallback.Subscribe(this, [this](int id) {
        if (id == Id) _isRecieveFailed = true;
    });
    // Ends a countdown that is still running, so that showing the popup again does not leave two
    // routines taking seconds off _time.
    StopCountdown();
    countdown_ = StartRoutine(Countdown());
    counting_ = true;
}

Host::Routine PopupSaveLife::Countdown() {
    for (;;) {
        co_await Host::Seconds(1);
        --_time;
        SetText(TxtTime, std::to_string(_time));
        if (_time <= 0) {
            // Cleared before CheckLose, which calls StopCountdown: that then returns at once
            // instead of stopping the routine that is running this very code.
            counting_ = false;
            CheckLose();
            co_return;
        }
    }
}

void PopupSaveLife::StopCountdown() {
    if (!counting_) return;
    counting_ = false;
    StopRoutine(countdown_);
}

void PopupSaveLife::OnClickWatchAd() {
    SoundUtils::Click();
    // Once the outcome is settled, a late press must not start a video.
    if (decided_) return;
    VelmoGame::DaxAdsManager& ads = Ads();
    if (!ads.IsVideoLoaded()) {
        CheckLose();
        return;
    }
    // The countdown stops before the video starts, so the time cannot run out and count as a loss
    // while the player is watching.
    StopCountdown();
    ads.ShowRewardVideo(Id);
}

void PopupSaveLife::OnClickExit() {
    SoundUtils::Click();
    CheckLose();
}

// Timeout, exit, a missing video and a failed one all end here, and more than one can happen for
// the same popup. The decided_ flag lets only the first through, so a life is charged once.
void PopupSaveLife::CheckLose() {
    if (decided_) return;
    decided_ = true;
    GameSharedPref::SetLife(-1);
    StopCountdown();
    // Read after SetLife, so the choice sees the lives that remain after this loss: none left
    // means game over, otherwise the lose popup.
    if (GameSharedPref::GetLife() <= 0)
        V_PopupGameOver::Instance()->Show();
    else
        V_PopupLose::Instance()->Show();
    if (PopupBase) PopupBase->Hide();
}

void PopupSaveLife::OnUpdate() {
    // The reward is looked at first. If both flags are set in the same frame, this branch sets
    // decided_, and the failure handled in a later update then returns from CheckLose without
    // charging a life.
    if (_isRecieve) {
        _isRecieve = false;
        if (decided_) return;
        decided_ = true;
        StopCountdown();
        Load(Constants::MainGameScene);
    } else if (_isRecieveFailed) {
        _isRecieveFailed = false;
        CheckLose();
    }
}

// ------------------------------------------------------------------ results

void V_PopupWin::Show() {
    ++RatePanelUI::Rate;
    if (PopupBase) PopupBase->Show();
    ResultLabels(TxtTime, TxtScore);
    CacheUtils::SetTime(static_cast<float>(LifeAndScore::Instance()->totalTime()));
    GameFirebaseConfig::Instance()->PutLeaderboard();
    SoundUtils::Win();
    Ads().ShowBanner("game");
}

void V_PopupWin::OnClickMenu() {
    SoundUtils::Click();
    Ads().ShowInter("win_menu");
    Load(Constants::InfoGameScene);
}

void V_PopupLose::Show() {
    ++RatePanelUI::Rate;
    if (PopupBase) PopupBase->Show();
    ResultLabels(TxtTime, TxtScore);
    SetText(TxtLife, "x" + std::to_string(GameSharedPref::GetLife()));
    SoundUtils::Lose();
    // Each action string has its own rule and count in DaxAdsManager, so "lose" here and
    // "lose_menu" on the button count down separately.
    Ads().ShowInter("lose");
    Ads().ShowBanner("game");
}

void V_PopupLose::OnClickMenu() {
    SoundUtils::Click();
    Ads().ShowInter("lose_menu");
    Load(Constants::InfoGameScene);
}

void V_PopupLose::OnClickReload() {
    SoundUtils::Click();
    Load(Constants::MainGameScene);
}

void V_PopupGameOver::Show() {
    if (PopupBase) PopupBase->Show();
    SoundUtils::TorvikGameOver();
    // The reset happens when the popup appears and not on its button, so it is done even if the
    // player never presses Menu.
    GameSharedPref::ResetGame();
}

void V_PopupGameOver::OnClickMenu() {
    SoundUtils::Click();
    Load(Constants::InfoGameScene);
}
