#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/engine.hpp"
#include "host/core/registry.hpp"

namespace Host {

class AudioSource;

// A sound loaded once: its name is the last part of its path ("sounds/click" is "click").
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    // Seconds.
    float Length() const { return length_; }

private:
    friend class Audio;
    AudioClip() = default;
    std::string name_, path_;
    float length_ = 0;
    void* chunk_ = nullptr; // the mixer's sample data; none on a device that cannot decode
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

// Sound through SDL_mixer. Every audio source holds one reserved mixer channel, so several
// looping musics play at once; one-shots share the other channels. Headless runs (and runs where
// no audio device opens) use a silent device: everything behaves the same, nothing is heard.
// Whether a source is playing follows its clip's length on real time, so it reads the same
// with and without a device.
class Audio final : public Subsystem {
public:
    static constexpr int kOneShotChannels = 16;

    explicit Audio(Engine& engine);
    ~Audio() override;
    int Order() const override { return 200; }
    void BeginFrame() override;
    void Shutdown() override;

    // A clip by path under the asset root, without extension (".wav", then ".ogg"); nullptr,
    // with an error logged once, when there is none.
    AudioClipRef Clip(std::string_view path);
    // True when nothing can be heard (headless, or no device opened).
    bool Silent() const { return silent_; }
    // Plays on without the device, never calling the mixer again (clips keep their lengths):
    // for a forked copy of the process, whose mixing thread stayed behind in the parent, with
    // the mixer's lock perhaps held.
    void ForgetDevice();
    // Master volume, 0..1.
    float Volume() const { return volume_; }
    void Volume(float v);
    // Sample frames per mixing buffer of the open device (0 when none is open): a few
    // milliseconds' worth on the silent device, so closing it does not wait for a drain nobody
    // hears.
    int BufferFrames() const { return bufferFrames_; }
    // One-shots still sounding.
    int OneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }

    // Used by AudioSource.
    int AcquireChannel(AudioSource& source);
    void ReleaseChannel(int channel);
    void Start(int channel, const AudioClip& clip, bool loop, float volume);
    void Halt(int channel);
    void Pause(int channel, bool paused);
    void ChannelVolume(int channel, float volume);
    void PlayOneShot(const AudioClip& clip, float volume);

private:
    struct OneShot {
        int channel;
        double remaining;
    };
    Engine& engine_;
    bool started_ = false;
    bool mixerOpen_ = false;
    bool silent_ = true;
    float volume_ = 1;
    int bufferFrames_ = 0;
    int reserved_ = 0;
    std::vector<int> freeChannels_;
    std::vector<AudioSource*> sources_; // index: channel
    std::vector<OneShot> oneShots_;
    std::map<std::string, AudioClipRef, std::less<>> clips_;
};

// Plays a clip on its own channel: play, stop, pause, loop, volume; and one-shots of any clip
// on the shared channels. It stops when disabled.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;
    float volume = 1;
    bool playOnStart = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // The source's own clip is sounding (one-shots are not counted).
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return paused_; }
    // Seconds into the clip.
    float Time() const { return static_cast<float>(position_); }
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    int Channel() const { return channel_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Audio;
    Audio* Service() const;
    void Advance(double seconds);

    int channel_ = -1;
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0;
    AudioClipRef playingClip_;
    float appliedVolume_ = -1;
};

template <> struct FieldCodec<AudioClipRef> {
    static bool Read(const DataValue& v, AudioClipRef& out, LoadContext&);
    static DataValue Write(const AudioClipRef& v, SaveContext&);
};

} // namespace Host
