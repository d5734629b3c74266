#pragma once
#include <string>
#include <vector>

#include "game/play/foundation/resolution_game.hpp"
#include "game/play/foundation/singleton_game.hpp"
#include "host/ui/ui_label.hpp"
#include "host/ui/ui_sprite.hpp"

// The main menu ("MenuScene"): the first-run set-up, Play, the music and sound switches and the
// settings popup.
class V_MenuManager : public Pelmora::SingletonGame<V_MenuManager> {
public:
    // Wipes every stored setting on start (a development switch; off in the shipped scene).
    bool clearData = false;
    Host::Ref<Host::UISprite> IconSound;
    Host::Ref<Host::UISprite> IconMusic;

    void OnClickPlay();
    void OnClickMusic();
    void OnClickSound();
    void OnClickSetting();

    // What a new player starts with: level 1, 10 lives, gift day 1, music and sound on. Runs
    // only while the first-run flag is clear, and sets it.
    static void FirstRunSetUp();

protected:
    void OnStart() override;
};

// The map ("InfoGameScene"): the stage reached and the lives; Play goes on to the next level
// (or the end screen once every level is cleared), Back to the menu.
class V_MapManager : public Pelmora::SingletonGame<V_MapManager> {
public:
    Host::Ref<Host::UILabel> TxtStage;
    Host::Ref<Host::UILabel> TxtLife;

    // "Stage " + levels cleared + "/33".
    static std::string StageText();
    void CheckLife();
    void UpdateLife();
    void OnClickPlay();
    void OnClickBack();
    void OnClickRank();
    void OnClickFacebook();

protected:
    void OnStart() override;
};

// The map's info panel: stage, score, play time and lives.
class B_PanelInfo : public Pelmora::SingletonGame<B_PanelInfo> {
public:
    Host::Ref<Host::UILabel> TxtStage;
    Host::Ref<Host::UILabel> TxtScore;
    Host::Ref<Host::UILabel> TxtTime;
    Host::Ref<Host::UILabel> TxtLife;

    void UpdateLife();

protected:
    void OnStart() override;
};

// The end screen ("EndGameScene"), past the last level.
class V_EndGameManager : public Pelmora::SingletonGame<V_EndGameManager> {
public:
    void OnClickResetGames();
    void OnClickMoreGames();
    void OnClickMenu();
};

// The stored flag "save_life_ads".
class V_Utils {
public:
    static constexpr const char* kSaveLife = "save_life_ads";
    static void SaveLifeLevel();
    static bool IsSaveLife();
    static void ResetSaveLife();
};

// On a squarer screen than 3:2 (a tablet's 4:3), moves and scales the listed objects.
class V_IPadResolution : public Pelmora::MonoBase {
public:
    std::vector<ResolutionGame> ResolutionList;

    static bool IsIPad(float width, float height);
    // Applies the list for a screen of that size.
    void Apply(float width, float height);

protected:
    void OnStart() override;
};
