#pragma once
#include "game/play/foundation/singleton_game.hpp"
#include "game/shell/popup_base.hpp"
#include "host/ui/ui_label.hpp"

// The music and sound switches as a popup.
class V_PopupSetting : public Pelmora::SingletonGame<V_PopupSetting> {
public:
    Host::Ref<::PopupBase> PopupBase;
    Host::Ref<Host::UILabel> TxtMusic;
    Host::Ref<Host::UILabel> TxtSound;

    void Show();
    void OnClickMusic();
    void OnClickSound();
    void OnClickRateUs();
    void OnClickResetGame() {}
    void OnClickExit();
};

// The main menu's settings popup: links to the maker's store page and the game's page.
class B_PopupSettings : public Pelmora::SingletonGame<B_PopupSettings> {
public:
    Host::Ref<::PopupBase> PopupBase;

    void Show();
    void Hide();
    void OnClickMoreGame();
    void OnClickRateUs();
};

// Asks the player to rate the game.
class PopupRate : public Pelmora::SingletonGame<PopupRate> {
public:
    // Stored 1 once the player chose to rate; never reset.
    static constexpr const char* kRate = "rate";

    Host::Ref<::PopupBase> PopupBase;

    void Show();
    // Closes without rating, so the prompt may come again in a later process.
    void Hide();
    void OnClickRate();
};

// Placed on the map: opens the rate prompt once per process after enough results.
class RatePanelUI : public Pelmora::MonoBase {
public:
    // Win and lose popups shown in this process.
    static inline int Rate = 0;
    // The prompt was shown in this process.
    static inline bool IsShow = false;

    // Whether the prompt is due now (configuration loaded, not shown yet, not rated, enough
    // results).
    static bool Due();

protected:
    void OnStart() override;
};

// The platform review request; there is none on the desktop.
class iOSReviewRequest {
public:
    static void Request() {}
};
