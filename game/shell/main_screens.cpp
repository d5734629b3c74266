/*
 * Runs the menu, map and end scenes and their info panel. A scene's start fills its labels and
 * icons from stored progress, and the buttons change that progress or load another scene, so state
 * passes between scenes through storage and not through these objects. The menu does the first-run
 * set-up before it reads anything, which gives the later scenes their starting values. The sound
 * manager may be absent, and the music and sound code then uses the stored switches or does
 * nothing.
 */
#include "game/shell/main_screens.hpp"

#include <sstream>

#include "game/play/audio/sound_manager.hpp"
#include "game/play/audio/sound_utils.hpp"
#include "game/play/foundation/constants.hpp"
#include "game/play/progress/cache_utils.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "game/shell/daily_utils.hpp"
#include "game/shell/dax_ads_manager.hpp"
#include "game/shell/detail/switch_labels.hpp"
#include "game/shell/settings_popups.hpp"
#include "game/social/leader_boards.hpp"
#include "game/social/social_popups.hpp"
#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/platform/device_info.hpp"
#include "host/platform/open_url.hpp"
#include "host/storage/player_settings.hpp"

HOST_REGISTER(V_MenuManager, "V_MenuManager", HOST_FIELD(clearData), HOST_FIELD(IconSound), HOST_FIELD(IconMusic),
              HOST_BUTTON(OnClickPlay), HOST_BUTTON(OnClickMusic), HOST_BUTTON(OnClickSound),
              HOST_BUTTON(OnClickSetting));
HOST_REGISTER(V_MapManager, "V_MapManager", HOST_FIELD(TxtStage), HOST_FIELD(TxtLife), HOST_BUTTON(OnClickPlay),
              HOST_BUTTON(OnClickBack), HOST_BUTTON(OnClickRank), HOST_BUTTON(OnClickFacebook));
HOST_REGISTER(B_PanelInfo, "B_PanelInfo", HOST_FIELD(TxtStage), HOST_FIELD(TxtScore), HOST_FIELD(TxtTime),
              HOST_FIELD(TxtLife));
HOST_REGISTER(V_EndGameManager, "V_EndGameManager", HOST_BUTTON(OnClickResetGames), HOST_BUTTON(OnClickMoreGames),
              HOST_BUTTON(OnClickMenu));
HOST_REGISTER(V_IPadResolution, "V_IPadResolution", HOST_FIELD(ResolutionList));

namespace {

Host::PlayerSettings& Store() { return Host::Engine::Get().Service<Host::PlayerSettings>(); }

using VelmoGame::detail::SetText;

void SetSprite(const Host::Ref<Host::UISprite>& sprite, const char* name) {
    if (sprite) sprite->SpriteName(name);
}

void Load(const char* scene) { Host::Engine::Get().LoadScene(scene); }

// The live manager decides when there is one. Otherwise the stored switch is read, where 1 means
// on and anything else means off.
bool MusicOn() {
    if (auto* sm = Pelmora::SoundManager::Instance()) return sm->IsMusicOn();
    return Store().GetInt(Pelmora::SoundManager::kMusicKey) == 1;
}

bool SoundOn() {
    if (auto* sm = Pelmora::SoundManager::Instance()) return sm->IsSoundOn();
    return Store().GetInt(Pelmora::SoundManager::kSoundKey) == 1;
}

} // namespace

// ------------------------------------------------------------------ menu

void V_MenuManager::FirstRunSetUp() {
    if (!CacheUtils::IsFirst()) return;
    GameSharedPref::SetMaxLevel();
    GameSharedPref::SetLife(Constants::BeginLife);
    DailyUtils::SetIndexReward();
    // Both branches leave the switches on. Without a manager the same keys that MusicOn and
    // SoundOn fall back to are written directly.
    if (auto* sm = Pelmora::SoundManager::Instance()) {
        sm->MusicOn();
        sm->SoundOn();
    } else {
        Store().SetInt(Pelmora::SoundManager::kMusicKey, 1);
        Store().SetInt(Pelmora::SoundManager::kSoundKey, 1);
    }
    // Set last, so a set-up cut short before this point runs again from the beginning on the next
    // start.
    CacheUtils::SetFirst();
}

void V_MenuManager::OnStart() {
    // The wipe has to come before the set-up, or it would erase the starting values just written.
    if (clearData) Store().DeleteAll();
    FirstRunSetUp();
    // Read after the set-up so that a new player's icons already show "on". The sprite names must
    // match those used in OnClickMusic and OnClickSound.
    SetSprite(IconMusic, MusicOn() ? "btn_7" : "btn_10");
    SetSprite(IconSound, SoundOn() ? "btn_5" : "btn_9");
    if (auto* sm = Pelmora::SoundManager::Instance()) sm->PlayMusic(MusicUtils::GetMusicMenu());
    VelmoGame::DaxAdsManager::Instance()->ShowBanner("");
}

void V_MenuManager::OnClickPlay() {
    SoundUtils::Click();
    Load(Constants::InfoGameScene);
}

void V_MenuManager::OnClickMusic() {
    SoundUtils::Click();
    auto* sm = Pelmora::SoundManager::Instance();
    // Without a manager the icon is left alone, so it does not show a change that did not happen.
    if (!sm) return;
    if (sm->IsMusicOn()) {
        SetSprite(IconMusic, "btn_10");
        sm->MusicOff();
    } else {
        SetSprite(IconMusic, "btn_7");
        sm->MusicOn();
    }
    // Asked for after either branch, once the switch has its new value.
    sm->PlayMusic(MusicUtils::GetMusicMenu());
}

void V_MenuManager::OnClickSound() {
    // Requested before the switch flips, so the click that turns sound off is still requested
    // while sound is on, and the one that turns it on while sound is off.
    SoundUtils::Click();
    auto* sm = Pelmora::SoundManager::Instance();
    if (!sm) return;
    if (sm->IsSoundOn()) {
        SetSprite(IconSound, "btn_9");
        sm->SoundOff();
    } else {
        SetSprite(IconSound, "btn_5");
        sm->SoundOn();
    }
}

void V_MenuManager::OnClickSetting() {
    SoundUtils::Click();
    B_PopupSettings::Instance()->Show();
}

// ------------------------------------------------------------------ map

std::string V_MapManager::StageText() {
    // The stored max level is the next one to play, hence the minus one: a new player at level 1
    // sees "Stage 0/33", and level 5 gives "Stage 4/33".
    return "Stage " + std::to_string(GameSharedPref::GetMaxLevel() - 1) + "/" +
           std::to_string(GameSharedPref::kLevelLimit - 1);
}

void V_MapManager::OnStart() {
    CheckLife();
    SetText(TxtStage, StageText());
    Host::Log::Info("Map: " + StageText() + ", Life " + std::to_string(GameSharedPref::GetLife()));
    // A freshly loaded map has no music source to replay yet: start the menu music then.
    if (auto* sm = Pelmora::SoundManager::Instance()) {
        const std::string menu = MusicUtils::GetMusicMenu();
        // A source counts as the menu music when its object carries the track's name; null entries
        // in the list are skipped.
        bool hasSource = false;
        for (const auto& source : sm->musicList)
            if (source && source->GameObject().Name() == menu) hasSource = true;
        if (hasSource)
            sm->ReplayMusic(menu);
        else
            sm->PlayMusic(menu);
    }
    // Clears the flag whenever the map starts, so IsSaveLife stays false until SaveLifeLevel is
    // called again.
    V_Utils::ResetSaveLife();
    VelmoGame::DaxAdsManager::Instance()->ShowBanner("");
}

// Only redraws the label from the stored count; it neither tests nor changes the lives.
void V_MapManager::CheckLife() { SetText(TxtLife, "Life " + std::to_string(GameSharedPref::GetLife())); }

void V_MapManager::UpdateLife() { CheckLife(); }

void V_MapManager::OnClickPlay() {
    SoundUtils::Click();
    // The limit itself is not playable: with a limit of 34, max level 33 loads the game and 34
    // loads the end screen.
    Load(GameSharedPref::GetMaxLevel() < GameSharedPref::kLevelLimit ? Constants::MainGameScene
                                                                     : Constants::EndGameScene);
}

void V_MapManager::OnClickBack() {
    SoundUtils::Click();
    Load(Constants::MenuScene);
}

void V_MapManager::OnClickRank() {
    SoundUtils::Click();
    // The popup is looked up in the scene at each click; if there is none, the click just makes
    // its sound.
    if (auto* rank = GameObject().GetEngine().FindObjectOfType<V_PopupRank>()) rank->Show();
}

void V_MapManager::OnClickFacebook() {
    SoundUtils::Click();
    if (auto* social = GameObject().GetEngine().FindObjectOfType<PopupFacebook>()) social->Show();
}

void B_PanelInfo::OnStart() {
    SetText(TxtStage, V_MapManager::StageText());
    SetText(TxtScore, std::to_string(GameSharedPref::GetScore()));
    std::ostringstream time;
    // A stream avoids the six decimals that std::to_string gives a floating-point value.
    time << CacheUtils::GetTime() << "s";
    SetText(TxtTime, time.str());
    UpdateLife();
}

// Can be called again after the lives change. The panel's other labels are written at start only.
void B_PanelInfo::UpdateLife() { SetText(TxtLife, "x" + std::to_string(GameSharedPref::GetLife())); }

// ------------------------------------------------------------------ end screen

void V_EndGameManager::OnClickResetGames() {
    SoundUtils::Click();
    // Reset before the load, so the map reads the fresh progress when it starts.
    GameSharedPref::ResetGame();
    Load(Constants::InfoGameScene);
}

void V_EndGameManager::OnClickMoreGames() {
    SoundUtils::Click();
    Host::OpenURL(Constants::StoreUrl);
}

void V_EndGameManager::OnClickMenu() {
    SoundUtils::Click();
    // Goes to the map, not the main menu, and keeps the progress. Play there leads back to this
    // screen while the max level is at the limit.
    Load(Constants::InfoGameScene);
}

// ------------------------------------------------------------------ utilities

void V_Utils::SaveLifeLevel() { Store().SetInt(kSaveLife, 1); }
bool V_Utils::IsSaveLife() { return Store().GetInt(kSaveLife) == 1; }
void V_Utils::ResetSaveLife() { Store().SetInt(kSaveLife, 0); }

// A 1024 x 768 screen gives 1.333 and passes; 3:2 gives 1.5 and does not. Sizes are expected in
// landscape, as a portrait ratio is below 1 and passes too. A zero height is refused before the
// division.
bool V_IPadResolution::IsIPad(float width, float height) { return height > 0 && width / height < 1.34f; }

void V_IPadResolution::Apply(float width, float height) {
    if (!IsIPad(width, height)) return;
    for (const ResolutionGame& entry : ResolutionList) {
        if (!entry.Obj) continue;
        // A zero position means "leave it where it is", so an entry cannot move its object to the
        // exact origin. The scale has no such exception and is set on all three axes, so an entry
        // meant only to move still needs its scale filled in.
        if (entry.Position != Host::Vector3{}) entry.Obj->LocalPosition(entry.Position);
        entry.Obj->LocalScale({entry.Scale, entry.Scale, entry.Scale});
    }
}

void V_IPadResolution::OnStart() {
    auto& device = Host::Engine::Get().Service<Host::DeviceInfo>();
    // Measured once at start; a later change of screen size needs another call to Apply.
    Apply(static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight()));
}
