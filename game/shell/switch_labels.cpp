/*
 * Writes the music and sound switch labels and flips the matching state in the sound manager. The
 * toggles read the current state first and derive both the new label and the call from it.
 */
#include "game/shell/detail/switch_labels.hpp"

#include "game/play/audio/sound_manager.hpp"

namespace VelmoGame::detail {

namespace {
const char* OnOff(bool on) { return on ? "On" : "Off"; }
} // namespace

void ShowSwitches(const Host::Ref<Host::UILabel>& music, const Host::Ref<Host::UILabel>& sound) {
    auto* sm = Pelmora::SoundManager::Instance();
    // Without a sound manager both labels read Off.
    SetText(music, std::string("Music : ") + OnOff(sm && sm->IsMusicOn()));
    SetText(sound, std::string("Sound : ") + OnOff(sm && sm->IsSoundOn()));
}

bool ToggleMusic(const Host::Ref<Host::UILabel>& music) {
    auto* sm = Pelmora::SoundManager::Instance();
    if (!sm) return false;
    if (sm->IsMusicOn()) {
        SetText(music, "Music : Off");
        sm->MusicOff();
    } else {
        SetText(music, "Music : On");
        sm->MusicOn();
    }
    // True reports that the switch was flipped, in either direction; false means there was no
    // sound manager and the label was left alone.
    return true;
}

bool ToggleSound(const Host::Ref<Host::UILabel>& sound) {
    auto* sm = Pelmora::SoundManager::Instance();
    if (!sm) return false;
    if (sm->IsSoundOn()) {
        SetText(sound, "Sound : Off");
        sm->SoundOff();
    } else {
        SetText(sound, "Sound : On");
        sm->SoundOn();
    }
    return true;
}

} // namespace VelmoGame::detail
