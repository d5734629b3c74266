#pragma once
#include <string>

namespace Game {

// What the play layer asks of the shell (popups) and of the ad mediation. The shell
// registers its implementation once it exists; until then a stand-in logs each call
// ("ShellCalls: <call>") so tests and headless runs can see them.
class ShellCalls {
public:
    virtual ~ShellCalls() = default;
    // The continue-after-death popup (PopupSaveLife::Show).
    virtual void ShowSaveLifePopup();
    // The win popup (V_PopupWin::Show).
    virtual void ShowWinPopup();
    // The ad mediation: a banner for `action` (empty: hide it) and an interstitial.
    virtual void ShowBanner(const std::string& action);
    virtual void ShowInter(const std::string& action);

    static ShellCalls& Current();
    static void Register(ShellCalls* calls) { current_ = calls; }
    static void Unregister(const ShellCalls* calls) {
        if (current_ == calls) current_ = nullptr;
    }

private:
    static inline ShellCalls* current_ = nullptr;
};

} // namespace Game
