#pragma once
#include "game/play/foundation/singleton_game.hpp"
#include "game/shell/popup_base.hpp"
#include "host/core/event.hpp"
#include "host/core/routine.hpp"
#include "host/ui/ui_label.hpp"

// The play scene's pause button.
class HudManager : public Pelmora::SingletonGame<HudManager> {
public:
    // Opens the pause popup, unless a result popup (continue, win, lose, game over) is up.
    void OnClickPause();
};

// Pause: the game's time scale stays 0 while it is open; each button sets it back to 1 first.
class V_PopupPause : public Pelmora::SingletonGame<V_PopupPause> {
public:
    Host::Ref<::PopupBase> PopupBase;
    Host::Ref<Host::UILabel> TxtMusic;
    Host::Ref<Host::UILabel> TxtSound;

    void Show();
    void OnClickMusic();
    void OnClickSound();
    void OnClickResume();
    void OnClickReplay();
    void OnClickMenu();
};

// The offer after a death: a rewarded video continues the level, anything else costs a life.
// Counts down from 5; decides once per opening.
class PopupSaveLife : public Pelmora::SingletonGame<PopupSaveLife> {
public:
    static constexpr int kSeconds = 5;

    int Id = 1; // the ad id asked for and recognised in the video's result events
    Host::Ref<::PopupBase> PopupBase;
    Host::Ref<Host::UILabel> TxtTime;

    void Show();
    void OnClickWatchAd();
    void OnClickExit();
    // Takes a life and opens the lose popup, or the game-over popup at no lives left.
    void CheckLose();

    int TimeLeft() const { return _time; }
    bool Decided() const { return decided_; }

protected:
    void OnUpdate() override;

private:
    Host::Routine Countdown();
    void StopCountdown();

    int _time = kSeconds;
    bool _isRecieve = false;
    bool _isRecieveFailed = false;
    bool decided_ = false;
    bool counting_ = false;
    Host::RoutineHandle countdown_;
    Host::Connection rewarded_;
    Host::Connection failed_;
};

class V_PopupWin : public Pelmora::SingletonGame<V_PopupWin> {
public:
    Host::Ref<::PopupBase> PopupBase;
    Host::Ref<Host::UILabel> TxtTime;
    Host::Ref<Host::UILabel> TxtScore;

    void Show();
    void OnClickMenu();
};

class V_PopupLose : public Pelmora::SingletonGame<V_PopupLose> {
public:
    Host::Ref<::PopupBase> PopupBase;
    Host::Ref<Host::UILabel> TxtTime;
    Host::Ref<Host::UILabel> TxtScore;
    Host::Ref<Host::UILabel> TxtLife;

    void Show();
    void OnClickMenu();
    void OnClickReload();
};

// No lives left: the whole progress starts again as it opens.
class V_PopupGameOver : public Pelmora::SingletonGame<V_PopupGameOver> {
public:
    Host::Ref<::PopupBase> PopupBase;

    void Show();
    void OnClickMenu();
};
