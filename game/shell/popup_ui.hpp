#pragma once
#include <functional>
#include <string>

#include "game/play/foundation/singleton_game.hpp"
#include "game/shell/popup_base.hpp"
#include "host/core/game_object.hpp"
#include "host/ui/ui_grid.hpp"
#include "host/ui/ui_label.hpp"

// The shell's message popup: a title, a text and Yes and No buttons laid out by a grid.
class PopupUI : public Pelmora::SingletonGame<PopupUI> {
public:
    using Action = std::function<void()>;

    Host::Ref<::PopupBase> PopupBase;
    Host::Ref<Host::UILabel> TxtMessage;
    Host::Ref<Host::UILabel> TxtTitle;
    Host::Ref<Host::UIGrid> GridButton;
    Host::Ref<Host::GameObject> ButtonYes;
    Host::Ref<Host::GameObject> ButtonNo;
    Action YesCallback;
    Action NoCallback;

    // Shows the frame with both buttons; an empty action keeps the one stored before.
    PopupUI* Show(const std::string& title, const std::string& text, Action yes, Action no);
    void HideYes();
    void HideNo();
    // Clears both callbacks and hides the frame.
    void Hide();
    void OnClickYes();
    void OnClickNo();
    // Closes without running either callback.
    void OnClickExit();

private:
    void Relay();
};
