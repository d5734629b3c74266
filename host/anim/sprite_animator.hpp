#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "host/core/component.hpp"
#include "host/core/ref.hpp"
#include "host/render/sprite.hpp"

namespace Host {

class SpriteRenderer;

// Plays the clips of one atlas on the sprite renderer of its object (or of its first child
// that has one), on scaled time. A looping clip repeats; another holds its last frame and stops.
class SpriteAnimator : public Component {
public:
    std::string atlas;       // atlas path of the clips; empty: the atlas of the renderer's sprite
    std::string defaultClip; // played on start when `playOnStart`
    bool playOnStart = true;
    float speed = 1;

    bool HasClip(std::string_view name) const;
    // Plays the named clip from its first frame; a clip that is already playing goes on.
    // False, changing nothing, when the atlas has no such clip.
    bool Play(std::string_view name);
    bool PlayDefault();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // The clip shown (playing or stopped on its last frame); nullptr before any.
    const SpriteClip* CurrentClip() const { return clip_; }
    float ClipTime() const { return time_; }
    int FrameIndex() const;

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    const SpriteAtlas* Atlas() const;
    void Show();

    mutable std::shared_ptr<const SpriteAtlas> atlas_;
    const SpriteClip* clip_ = nullptr;
    float time_ = 0;
    bool playing_ = false;
    int shown_ = -1;
};

} // namespace Host
