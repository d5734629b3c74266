/*
 * Plays music and one-shot sounds by name, each request to play passing its stored switch first.
 * Music gets one lasting source per clip, kept in musicList and found again by its object's name,
 * so changing tracks stops one source and starts another. One-shots borrow a pooled player that is
 * handed back once the clip has run its length. The shorter overloads fill in defaults and forward
 * to the longest one, where the work is done. The switches are read from the settings at each
 * request, so a change counts from the next one.
 */
#include "game/play/audio/sound_manager.hpp"

#include <string>

#include "game/play/util/pool_utils.hpp"
#include "game/play/foundation/prefs.hpp"
#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"

namespace Pelmora {

HOST_REGISTER(SoundManager, "Pelmora::SoundManager", HOST_FIELD(volume), HOST_FIELD(volumeMusic),
              HOST_FIELD(debugLevel), HOST_FIELD(musics), HOST_FIELD(sounds));

// The kept reference is static and can outlive an engine, so it is used only while its object
// belongs to the current one; otherwise the search runs again. A search that finds nothing leaves
// it empty, and the next call searches anew.
SoundManager* SoundManager::Instance() {
    Host::Engine* engine = Host::Engine::Current();
    if (!engine) return nullptr;
    if (SoundManager* kept = ins.Get(); kept && &kept->GameObject().GetEngine() == engine) return kept;
    ins = engine->FindObjectOfType<SoundManager>();
    return ins.Get();
}

bool SoundManager::IsMusicOn() const {
    return Prefs().GetInt(kMusicKey) == 1;
}
bool SoundManager::IsSoundOn() const {
    return Prefs().GetInt(kSoundKey) == 1;
}
bool SoundManager::IsVibrationOn() const {
    return Prefs().GetInt(kVibrationKey) == 1;
}

void SoundManager::MusicOn() {
    Prefs().SetInt(kMusicKey, 1);
}
void SoundManager::MusicOff() {
    StopAllMusic();
    Prefs().SetInt(kMusicKey, 0);
}
void SoundManager::SoundOn() {
    Prefs().SetInt(kSoundKey, 1);
}
void SoundManager::SoundOff() {
    Prefs().SetInt(kSoundKey, 0);
}
void SoundManager::VibrationOn() {
    Prefs().SetInt(kVibrationKey, 1);
}
void SoundManager::VibrationOff() {
    Prefs().SetInt(kVibrationKey, 0);
}

// Matches the name of the object holding the source, which PlayMusic sets to the clip's name.
// Renaming such a child would hide its source from every lookup here and make PlayMusic create a
// second one.
Host::AudioSource* SoundManager::MusicSource(std::string_view name) const {
    for (const auto& source : musicList)
        if (source && source->GameObject().Name() == name) return source.Get();
    return nullptr;
}

// The first match wins, so of two clips with the same name the later one is not reached.
Host::AudioClipRef SoundManager::MusicClip(std::string_view name) const {
    for (const auto& clip : musics)
        if (clip && clip->Name() == name) return clip;
    return nullptr;
}

void SoundManager::PlayMusic(std::string_view name) {
    PlayMusic(name, volumeMusic, false);
}
void SoundManager::PlayMusic(std::string_view name, float volume) {
    PlayMusic(name, volume, false);
}

void SoundManager::PlayMusic(std::string_view name, float musicVolume, bool isReload) {
    if (!IsMusicOn()) {
        if (debugLevel) Host::Log::Info("[SoundManager.class] - Is Music Off : " + std::string(name));
        return;
    }
    // Returns before StopAllMusic, so asking again for the running track neither restarts it nor
    // changes its volume.
    if (IsMusicPlay(name)) return;
    Host::AudioClipRef clip = MusicClip(name);
    if (!clip) return;
    // An unknown name has already returned above, so it leaves the current music playing.
    if (!isReload) StopAllMusic();
    // Asking for A, then B, then A makes two sources in all: the third call stops B and finds A's
    // first source here.
    if (Host::AudioSource* source = MusicSource(clip->Name())) {
        if (!source->IsPlaying()) source->Play();
        source->volume = musicVolume;
        source->loop = true;
        return;
    }
    Host::GameObject& child = GameObject().GetEngine().CreateObject(clip->Name(), &Transform());
    auto& source = child.AddComponent<Host::AudioSource>();
    source.clip = clip;
    source.loop = true;
    source.volume = volumeMusic; // a new source starts at the manager's music volume
    source.Play();
    musicList.emplace_back(&source);
}

bool SoundManager::IsMusicPlay(std::string_view name) const {
    Host::AudioSource* source = MusicSource(name);
    return source && source->IsPlaying();
}

void SoundManager::ReplayMusic(std::string_view name) {
    if (!IsMusicOn()) return;
    if (Host::AudioSource* source = MusicSource(name); source && !source->IsPlaying()) source->Play();
}

void SoundManager::PlayContinue(std::string_view name) {
    ReplayMusic(name);
}

void SoundManager::StopMusic(std::string_view name) {
    if (Host::AudioSource* source = MusicSource(name)) source->Stop();
}

void SoundManager::StopAllMusic() {
    for (const auto& source : musicList)
        if (source) source->Stop();
}

void SoundManager::PlaySound(std::string_view name) {
    // The time of -1 has no effect here, as the missing callback ends the call before it is read.
    PlaySound(name, Host::Vector3{}, volume, -1, nullptr);
}
void SoundManager::PlaySound(std::string_view name, float soundVolume) {
    PlaySound(name, Host::Vector3{}, soundVolume, -1, nullptr);
}
void SoundManager::PlaySound(std::string_view name, float time, std::function<void()> callback) {
    PlaySound(name, Host::Vector3{}, volume, time, std::move(callback));
}
void SoundManager::PlaySound(std::string_view name, float soundVolume, float time,
                             std::function<void()> callback) {
    PlaySound(name, Host::Vector3{}, soundVolume, time, std::move(callback));
}
void SoundManager::PlaySound(std::string_view name, Host::Vector3 position) {
    PlaySound(name, position, volume, -1, nullptr);
}

void SoundManager::PlaySound(std::string_view name, Host::Vector3, float soundVolume, float time,
                             std::function<void()> callback) {
    if (!IsSoundOn()) {
        if (debugLevel) Host::Log::Info("[SoundManager.class] - Is Sound Off : " + std::string(name));
    } else if (Host::AudioClipRef clip = GetAudioClipByName(name)) {
        // Without a player from the pool there is no sound, but the callback below still runs.
        if (Host::Transform* player = PoolUtils::SpawnSound(kSoundPlayer, Host::Vector3{})) {
            if (auto* source = player->GameObject().GetComponent<Host::AudioSource>()) {
                source->clip = clip;
                source->loop = false;
                source->volume = soundVolume;
                source->Play();
            } else {
                Host::Log::Error(std::string("SoundManager: the pooled player '") + kSoundPlayer +
                                 "' has no audio source");
            }
            // The pool gives back only the spawn this was asked in, so a reused player is safe.
            PoolUtils::DespawnSound(*player, clip->Length());
        }
    }
    if (!callback) return;
    // Invoke counts game time, which stands still at time scale 0, so a callback queued then would
    // wait until the game resumed.
    if (GameObject().GetEngine().TimeScale() != 0)
        Invoke(time, std::move(callback));
    else
        callback();
}

Host::AudioClipRef SoundManager::GetAudioClipByName(std::string_view name) const {
    for (const auto& clip : sounds)
        if (clip && clip->Name() == name) return clip;
    return nullptr;
}

void SoundManager::PlayVibration() {}

} // namespace Pelmora
