/*
 * Plays sounds through SDL_mixer and keeps its own clock of them beside the mixer's. Audio opens
 * the device, caches clips by path and gives each AudioSource a reserved channel, while one-shots
 * share the remaining ones. Sources pass play, stop, pause and volume on to their channel;
 * BeginFrame moves their positions and the one-shots' remaining time on by unscaled time. Whether
 * a sound has ended is thus worked out from clip lengths, not asked of the mixer, and works
 * without an audible device too. A source takes its channel in OnCreate and gives it back in
 * OnDestroy.
 */
#include "host/audio/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/core/resource_path.hpp"

namespace Host {

HOST_REGISTER(AudioSource, "Host::AudioSource", HOST_FIELD(clip), HOST_FIELD(loop), HOST_FIELD(volume),
              HOST_FIELD(playOnStart), HOST_BUTTON(Play), HOST_BUTTON(Stop));

namespace {
// Maps 0..1 to the mixer's 0..MIX_MAX_VOLUME (128), clamping first: 0.5 gives 64, and 1.7 gives
// 128.
int MixVolume(float v) {
    return static_cast<int>(std::lround(Mathf::Clamp01(v) * MIX_MAX_VOLUME));
}

// A playback device among the kernel's sound cards (ALSA's /dev/snd/pcmC<card>D<device>p), or
// an OSS one.
bool SoundCardPresent() {
    // With an error code, a missing directory gives an empty loop instead of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("pcmC") && name.ends_with('p')) return true;
    }
    return std::filesystem::exists("/dev/dsp", ec);
}

// How a device is opened. SDL waits two buffers' time for a device to drain when it closes, and
// the silent device sleeps one buffer's time between mixes. On the silent device nothing audible
// can be lost: it takes a buffer of a few milliseconds, so a run exits at once (SDL sleeps whole
// milliseconds, so the buffer stays above one), and the rate and channels of the game's sounds
// (11025 Hz mono), so loading them converts no more than the sample format.
struct DeviceFormat {
    int frequency, channels, bufferFrames;
};
constexpr DeviceFormat kDevice{44100, 2, 1024};
constexpr DeviceFormat kSilentDevice{11025, 1, 32};

bool OpenMixer(const DeviceFormat& f) {
    if (Mix_OpenAudio(f.frequency, MIX_DEFAULT_FORMAT, f.channels, f.bufferFrames) != 0) return false;
    Mix_AllocateChannels(Audio::kOneShotChannels);
    return true;
}

// Bytes per second of the mixer's output format.
double MixerBytesPerSecond() {
    // For 44100 Hz, 2 channels and 16-bit samples this is 44100 * 2 * 2 = 176400. It returns 0
    // when the mixer is not open, so callers must check before dividing.
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels)) return 0;
    return static_cast<double>(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
}
} // namespace

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

Audio::Audio(Engine& engine) : engine_(engine) {
    const bool headless = engine.Config().headless;
    // Without a card only a sound server can play. The drivers that go to the card (ALSA, and
    // sndio through it) would fail all the same, and print lines of their own first.
    const bool serversOnly = !headless && !SDL_getenv("SDL_AUDIODRIVER") && !SoundCardPresent();
    // The driver has to be chosen before SDL_InitSubSystem, which is where SDL reads it. Headless
    // overrides a driver set in the environment; otherwise a set one is respected.
    if (headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    else if (serversOnly) SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio,pipewire");
    std::string noDevice; // why nothing can be heard, for the one line that says so
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        started_ = true;
        Mix_Init(MIX_INIT_OGG);
        const DeviceFormat& format = headless ? kSilentDevice : kDevice;
        mixerOpen_ = OpenMixer(format);
        bufferFrames_ = mixerOpen_ ? format.bufferFrames : 0;
        silent_ = headless || !mixerOpen_;
        if (!mixerOpen_ && !headless) noDevice = Mix_GetError();
    } else if (headless) {
        Log::Info(std::string("No audio (") + SDL_GetError() + "): sound is off");
    } else {
        noDevice = serversOnly ? "no sound card, and no sound server answered" : SDL_GetError();
    }
    if (!noDevice.empty()) {
        // No usable device: the silent one still decodes, so clips keep their lengths.
        Log::Info("No audio device (" + noDevice + "): sound is off");
        // Close the audio subsystem first: while it is still up, another SDL_InitSubSystem would
        // just count a further user and keep the current driver.
        if (started_) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (started_) {
            Mix_Init(MIX_INIT_OGG);
            mixerOpen_ = OpenMixer(kSilentDevice);
            bufferFrames_ = mixerOpen_ ? kSilentDevice.bufferFrames : 0;
        }
    }
    freeChannels_.reserve(32);
    oneShots_.reserve(kOneShotChannels);
}

Audio::~Audio() {
    Shutdown();
}

// Stops playback, frees the clips' data, then closes the mixer and SDL audio, in that order. The
// flags are cleared on the way, so the destructor can run it again after an explicit call.
void Audio::Shutdown() {
    if (mixerOpen_) {
        Mix_HaltChannel(-1);
        // Clips may outlive the mixer in the hands of components: drop their data now.
        for (auto& [path, clip] : clips_)
            if (clip && clip->chunk_) {
                Mix_FreeChunk(static_cast<Mix_Chunk*>(clip->chunk_));
                // Without this the clip's destructor would free the same chunk a second time.
                const_cast<AudioClip&>(*clip).chunk_ = nullptr;
            }
        Mix_CloseAudio();
        Mix_Quit();
        mixerOpen_ = false;
        bufferFrames_ = 0;
    }
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    started_ = false;
    oneShots_.clear();
}

// Clears the flags without calling SDL, so a later Shutdown leaves the device alone and the
// channel calls do nothing.
void Audio::ForgetDevice() {
    mixerOpen_ = false;
    started_ = false;
}

// Returns the cached clip or loads it. Failures are cached as null too, so a missing or unreadable
// file is logged once and not tried again.
AudioClipRef Audio::Clip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    std::string key(path);
    std::shared_ptr<AudioClip> clip;
    std::string file;
    if (!AcceptResourcePath("Audio clip", key)) {
        clips_.emplace(key, clip); // refused once, not at every play
        return clip;
    }
    // A .wav wins over an .ogg of the same name.
    for (const char* ext : {".wav", ".ogg"})
        if (std::string f = engine_.AssetPath(key + ext); std::filesystem::is_regular_file(f)) {
            file = f;
            break;
        }
    if (file.empty()) {
        Log::Error("Audio clip '" + key + "' not found (.wav or .ogg under " + engine_.AssetPath("") + ")");
    } else {
        clip = std::shared_ptr<AudioClip>(new AudioClip());
        clip->path_ = key;
        // The name is what follows the last slash: "sfx/door/open" gives "open".
        clip->name_ = key.substr(key.rfind('/') == std::string::npos ? 0 : key.rfind('/') + 1);
        if (mixerOpen_) {
            Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
            double bps = MixerBytesPerSecond();
            if (chunk) {
                clip->chunk_ = chunk;
                // Mix_LoadWAV has already converted the samples to the output format, so the
                // mixer's byte rate applies, not the file's: 88200 bytes at 176400 per second is
                // 0.5 s.
                clip->length_ = bps > 0 ? static_cast<float>(chunk->alen / bps) : 0;
            } else {
                Log::Error("Audio clip '" + key + "' could not be read: " + Mix_GetError());
                clip.reset();
            }
        } else {
            // Without a mixer only the length is needed; WAV headers give it.
            SDL_AudioSpec spec{};
            Uint8* buf = nullptr;
            Uint32 len = 0;
            // An .ogg file fails here, as SDL_LoadWAV reads WAV alone; the clip is still returned
            // and cached.
            if (SDL_LoadWAV(file.c_str(), &spec, &buf, &len)) {
                double bps =
                    static_cast<double>(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
                clip->length_ = bps > 0 ? static_cast<float>(len / bps) : 0;
                SDL_FreeWAV(buf);
            } else {
                Log::Warning("Audio clip '" + key + "': its length is unknown without a sound device");
            }
        }
    }
    clips_.emplace(key, clip);
    return clip;
}

void Audio::Volume(float v) {
    if (!std::isfinite(v)) return;
    volume_ = Mathf::Clamp01(v);
    if (mixerOpen_) Mix_MasterVolume(MixVolume(volume_));
}

// Reuses a released channel if there is one, otherwise adds one to the reserved block at the
// bottom. With reserved_ at 3 the source gets channel 3, and the mixer then has 4 reserved
// channels plus the shared ones.
int Audio::AcquireChannel(AudioSource& source) {
    int ch;
    if (!freeChannels_.empty()) {
        ch = freeChannels_.back();
        freeChannels_.pop_back();
    } else {
        ch = reserved_++;
        if (mixerOpen_) {
            Mix_AllocateChannels(reserved_ + kOneShotChannels);
            // Reserved channels are skipped when Mix_PlayChannel is asked for any free one, so
            // one-shots cannot take a source's channel.
            Mix_ReserveChannels(reserved_);
        }
    }
    if (sources_.size() <= static_cast<size_t>(ch)) sources_.resize(static_cast<size_t>(ch) + 1, nullptr);
    sources_[static_cast<size_t>(ch)] = &source;
    return ch;
}

// Halts before the channel goes on the free list, so its next owner does not inherit a sound. Call
// it once per acquired channel: a second call would list the channel twice and hand it to two
// sources.
void Audio::ReleaseChannel(int channel) {
    if (channel < 0 || static_cast<size_t>(channel) >= sources_.size()) return;
    Halt(channel);
    sources_[static_cast<size_t>(channel)] = nullptr;
    freeChannels_.push_back(channel);
}

void Audio::Start(int channel, const AudioClip& clip, bool loop, float volume) {
    if (!mixerOpen_ || !clip.chunk_ || channel < 0) return;
    // A channel keeps its volume from sound to sound, so it is set before playing and the first
    // samples are already right.
    Mix_Volume(channel, MixVolume(volume));
    Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(clip.chunk_), loop ? -1 : 0);
}

void Audio::Halt(int channel) {
    if (mixerOpen_ && channel >= 0) Mix_HaltChannel(channel);
}

void Audio::Pause(int channel, bool paused) {
    if (!mixerOpen_ || channel < 0) return;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

void Audio::ChannelVolume(int channel, float volume) {
    if (mixerOpen_ && channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void Audio::PlayOneShot(const AudioClip& clip, float volume) {
    // A clip without a known length is dropped, since its end could not be timed.
    if (clip.length_ <= 0) return;
    int ch = -1;
    if (mixerOpen_ && clip.chunk_) {
        ch = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(clip.chunk_), 0);
        if (ch < 0) return; // every shared channel is busy
        // The mixer picks the channel, so the volume can be set only after the sound has started.
        Mix_Volume(ch, MixVolume(volume));
    } else if (static_cast<int>(oneShots_.size()) >= kOneShotChannels) {
        return;
    }
    // Kept for timing; without a mixer or sample data the channel is -1, and the size of this list
    // enforces the limit on simultaneous one-shots.
    oneShots_.push_back({ch, clip.length_});
}

// Unscaled time keeps sounds running when the time scale is 0, as the mixer does. Released
// channels leave null slots in sources_, which are skipped.
void Audio::BeginFrame() {
    double dt = engine_.UnscaledDeltaTime();
    for (AudioSource* s : sources_)
        if (s) s->Advance(dt);
    for (auto& o : oneShots_)
        o.remaining -= dt;
    oneShots_.erase(
        std::remove_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& o) { return o.remaining <= 0; }),
        oneShots_.end());
}

// ---------------------------------------------------------------- source

Audio* AudioSource::Service() const {
    return GameObject().GetEngine().FindService<Audio>();
}

void AudioSource::OnCreate() {
    channel_ = GameObject().GetEngine().Service<Audio>().AcquireChannel(*this);
}

void AudioSource::OnStart() {
    if (playOnStart) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (Audio* a = Service()) a->ReleaseChannel(channel_);
    // Marks the source as having no channel, so a later Play does nothing.
    channel_ = -1;
}

// Restarts from the beginning even while playing. The clip is remembered in playingClip_, so
// assigning another to `clip` does not change the length the running sound is timed by.
void AudioSource::Play() {
    if (!clip) return;
    Audio* a = Service();
    if (!a || channel_ < 0) return;
    playingClip_ = clip;
    playing_ = true;
    paused_ = false;
    position_ = 0;
    appliedVolume_ = volume;
    a->Start(channel_, *clip, loop, volume);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    paused_ = false;
    position_ = 0;
    if (Audio* a = Service()) a->Halt(channel_);
}

void AudioSource::Pause() {
    // A paused source still counts as playing; Advance just stops moving its position.
    if (!playing_ || paused_) return;
    paused_ = true;
    if (Audio* a = Service()) a->Pause(channel_, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (Audio* a = Service()) a->Pause(channel_, false);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot || !IsActiveAndEnabled()) return;
    if (Audio* a = Service()) a->PlayOneShot(*oneShot, volume * volumeScale);
}

// Moves the position on and ends or wraps the sound. It also passes changes of `volume` to the
// mixer, so setting that field takes effect at the next frame.
void AudioSource::Advance(double seconds) {
    if (!playing_ || paused_ || !playingClip_) return;
    Audio* a = Service();
    if (a && volume != appliedVolume_) {
        a->ChannelVolume(channel_, volume);
        appliedVolume_ = volume;
    }
    double length = playingClip_->Length();
    position_ += seconds;
    if (position_ < length) return;
    if (loop && length > 0) {
        // Keeps the overshoot, so the position does not drift from the sound: at length 2,
        // position 4.5 becomes 0.5.
        position_ = std::fmod(position_, length);
        return;
    }
    playing_ = false;
    position_ = 0;
    // Needed when `loop` was cleared during play: the mixer was told to repeat forever and would
    // go on.
    if (a) a->Halt(channel_);
}

bool FieldCodec<AudioClipRef>::Read(const DataValue& v, AudioClipRef& out, LoadContext&) {
    if (v.IsNull()) {
        out.reset();
        return true;
    }
    if (!v.IsString()) return false;
    Engine* e = Engine::Current();
    // A clip that cannot be found reads as null and still counts as success; only a value that is
    // neither null nor a string is refused.
    out = e && !v.AsString().empty() ? e->Service<Audio>().Clip(v.AsString()) : nullptr;
    return true;
}

DataValue FieldCodec<AudioClipRef>::Write(const AudioClipRef& v, SaveContext&) {
    return v ? DataValue(v->Path()) : DataValue();
}

} // namespace Host
