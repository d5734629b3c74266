#pragma once
#include <string>

#include "host/core/ref.hpp"
#include "host/ui/ui_label.hpp"

// What the screens and popups of the shell share: labels and the music and sound switches.
namespace VelmoGame::detail {

inline void SetText(const Host::Ref<Host::UILabel>& label, std::string text) {
    if (label) label->text = std::move(text);
}

// "Music : On" / "Sound : Off" after the stored switches.
void ShowSwitches(const Host::Ref<Host::UILabel>& music, const Host::Ref<Host::UILabel>& sound);
// Flip a switch and show its new state; false when the scene has no sound manager.
bool ToggleMusic(const Host::Ref<Host::UILabel>& music);
bool ToggleSound(const Host::Ref<Host::UILabel>& sound);

} // namespace VelmoGame::detail
