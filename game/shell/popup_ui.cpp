/*
 * Fills the message popup, opens it through its frame and runs the stored action of the button
 * that was clicked. Show stores the actions, the click handlers run them, and every way of closing
 * clears them. Each change to a button's visibility is followed by Relay.
 */
#include "game/shell/popup_ui.hpp"

#include "game/play/audio/sound_utils.hpp"
#include "host/core/registry.hpp"

HOST_REGISTER(PopupUI, "PopupUI", HOST_FIELD(PopupBase), HOST_FIELD(TxtMessage), HOST_FIELD(TxtTitle),
              HOST_FIELD(GridButton), HOST_FIELD(ButtonYes), HOST_FIELD(ButtonNo), HOST_BUTTON(OnClickYes),
              HOST_BUTTON(OnClickNo), HOST_BUTTON(OnClickExit));

PopupUI* PopupUI::Show(const std::string& title, const std::string& text, Action yes, Action no) {
    if (PopupBase) PopupBase->Show();
    if (TxtMessage) TxtMessage->text = text;
    if (TxtTitle) TxtTitle->text = title;
    // An earlier HideYes or HideNo may have left a button off, so both are switched back on; a
    // caller wanting one button hides the other after Show.
    if (ButtonYes) ButtonYes->SetActive(true);
    if (ButtonNo) ButtonNo->SetActive(true);
    if (yes) YesCallback = std::move(yes);
    if (no) NoCallback = std::move(no);
    Relay();
    return this;
}

void PopupUI::HideYes() {
    if (ButtonYes) ButtonYes->SetActive(false);
    Relay();
}

void PopupUI::HideNo() {
    if (ButtonNo) ButtonNo->SetActive(false);
    Relay();
}

void PopupUI::Hide() {
    YesCallback = nullptr;
    NoCallback = nullptr;
    if (PopupBase) PopupBase->Hide();
}

void PopupUI::OnClickYes() {
    // The callback may show this popup again with new callbacks; Hide clears what is stored then.
    Action run = YesCallback;
    // Running a copy keeps the function object alive even if the callback replaces or clears
    // YesCallback.
    if (run) run();
    SoundUtils::Click();
    Hide();
}

void PopupUI::OnClickNo() {
    Action run = NoCallback;
    if (run) run();
    SoundUtils::Click();
    Hide();
}

void PopupUI::OnClickExit() {
    YesCallback = nullptr;
    NoCallback = nullptr;
    SoundUtils::Click();
    if (PopupBase) PopupBase->Hide();
}

void PopupUI::Relay() {
    if (GridButton) GridButton->Reposition();
}
