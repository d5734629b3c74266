#pragma once
#include "game/play/foundation/shell_calls.hpp"
#include "host/core/component.hpp"

// Placed in the play scene: the level's calls for popups and ads reach the real popups and the
// ad mediation while it lives. Each call is still logged as the play layer's stand-in logs it.
class ShellPlayCalls final : public Host::Component, public Game::ShellCalls {
public:
    void ShowSaveLifePopup() override;
    void ShowWinPopup() override;
    void ShowBanner(const std::string& action) override;
    void ShowInter(const std::string& action) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
