#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/foundation/mono_base.hpp"
#include "host/audio/audio.hpp"
#include "host/core/math.hpp"
#include "host/core/ref.hpp"
#include "host/render/named_enum.hpp"

// The music of a level (every kind plays the same level music).
enum class MusicType { Jungle = 0, Sea = 1, Cave = 2, NightJungle = 3 };
namespace Host {
HOST_ENUM_NAMES(MusicType, {"Jungle", MusicType::Jungle}, {"Sea", MusicType::Sea}, {"Cave", MusicType::Cave},
                {"NightJungle", MusicType::NightJungle});
}

namespace Pelmora {

// Plays looping music and one-shot sounds by clip name, and keeps the player's music, sound
// and vibration switches in the stored settings. Placed in each scene that plays sound; it is
// never made on demand.
class SoundManager : public MonoBase {
public:
    static constexpr const char* kMusicKey = "music";
    static constexpr const char* kSoundKey = "sound";
    static constexpr const char* kVibrationKey = "vibration";
    // The pooled one-shot player: a template with an audio source.
    static constexpr const char* kSoundPlayer = "sound_pool";

    float volume = 1;      // one-shots when the caller gives no volume
    float volumeMusic = 1; // music sources
    bool debugLevel = false;
    std::vector<Host::AudioClipRef> musics;
    std::vector<Host::AudioClipRef> sounds;
    // The music sources made so far, each on a child object named after its clip.
    std::vector<Host::Ref<Host::AudioSource>> musicList;

    // The scene's sound manager (looked up once and kept); nullptr when the scene has none.
    static SoundManager* Instance();

    // A switch is on only when its key holds exactly 1, so a missing key reads as off.
    bool IsMusicOn() const;
    bool IsSoundOn() const;
    bool IsVibrationOn() const;
    // Switching music on starts nothing; switching it off stops every music source.
    void MusicOn();
    void MusicOff();
    void SoundOn();
    void SoundOff();
    void VibrationOn();
    void VibrationOff();

    // At most one music plays through these: another one is stopped first (unless
    // `isReload`); a music that already plays is left alone; a music switched back to resumes
    // from its start on its own source.
    void PlayMusic(std::string_view name);
    void PlayMusic(std::string_view name, float volume);
    void PlayMusic(std::string_view name, float volume, bool isReload);
    bool IsMusicPlay(std::string_view name) const;
    // Restart a stopped music source of that name while music is on; no other is touched.
    void ReplayMusic(std::string_view name);
    void PlayContinue(std::string_view name);
    void StopMusic(std::string_view name);
    void StopAllMusic();

    // A one-shot on a pooled player, given back after the clip's length. `callback` runs
    // after `time` seconds of game time (next frame when `time` <= 0), or at once while the
    // game is paused (time scale 0), whether a sound played or not. Sounds are not
    // positional: `position` has no effect.
    void PlaySound(std::string_view name);
    void PlaySound(std::string_view name, float volume);
    void PlaySound(std::string_view name, float time, std::function<void()> callback);
    void PlaySound(std::string_view name, float volume, float time, std::function<void()> callback);
    void PlaySound(std::string_view name, Host::Vector3 position);
    void PlaySound(std::string_view name, Host::Vector3 position, float volume, float time,
                   std::function<void()> callback);

    // The first clip in `sounds` of that name; nullptr when there is none.
    Host::AudioClipRef GetAudioClipByName(std::string_view name) const;
    // The device has no vibration motor here: nothing to run even when the switch is on.
    void PlayVibration();

private:
    Host::AudioSource* MusicSource(std::string_view name) const;
    Host::AudioClipRef MusicClip(std::string_view name) const;

    static inline Host::Ref<SoundManager> ins;
};

} // namespace Pelmora
