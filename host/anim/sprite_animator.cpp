/*
 * Plays atlas clips by keeping a clip time and turning it into a frame for a sprite renderer. Play
 * finds the clip, rewinds the time and shows the first frame at once; OnLateUpdate then adds
 * scaled time and calls Show, which touches the renderer just when the frame changes. The atlas is
 * looked up on first need and then held, since the current clip points into it.
 */
#include "host/anim/sprite_animator.hpp"

#include <algorithm>
#include <cmath>

#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"
#include "host/render/sprite_renderer.hpp"

namespace Host {

HOST_REGISTER(SpriteAnimator, "Host::SpriteAnimator", HOST_FIELD(atlas), HOST_FIELD(defaultClip),
              HOST_FIELD(playOnStart), HOST_FIELD(speed));

namespace {
SpriteRenderer* TargetOf(const Component& c) {
    if (auto* r = c.GetComponent<SpriteRenderer>()) return r;
    return c.GetComponentInChildren<SpriteRenderer>(true);
}

// Frame of a clip after `time` seconds.
int FrameAt(const SpriteClip& clip, float time) {
    int n = static_cast<int>(clip.frames.size());
    if (n == 0 || clip.frameTime <= 0) return 0;
    int f = static_cast<int>(std::floor(time / clip.frameTime));
    // The second modulo brings a negative frame number, as a negative speed gives, back into
    // range: with 4 frames, -1 becomes (-1 + 4) % 4 = 3.
    return clip.loop ? ((f % n) + n) % n : std::clamp(f, 0, n - 1);
}
} // namespace

const SpriteAtlas* SpriteAnimator::Atlas() const {
    // Once found, the atlas stays, so later changes to `atlas` have no effect; a null result is
    // looked up again on the next call.
    if (!atlas_) {
        if (!atlas.empty())
            atlas_ = GameObject().GetEngine().Service<SpriteLibrary>().Atlas(atlas);
        else if (SpriteRenderer* r = TargetOf(*this))
            atlas_ = r->sprite.AtlasHandle();
    }
    return atlas_.get();
}

bool SpriteAnimator::HasClip(std::string_view name) const {
    const SpriteAtlas* a = Atlas();
    return a && a->FindClip(name);
}

bool SpriteAnimator::Play(std::string_view name) {
    const SpriteAtlas* a = Atlas();
    const SpriteClip* c = a ? a->FindClip(name) : nullptr;
    if (!c) return false;
    if (c == clip_ && playing_) return true;
    clip_ = c;
    time_ = 0;
    playing_ = true;
    // Forget the last frame, so Show sets the sprite even when the new clip starts on the same
    // one.
    shown_ = -1;
    Show();
    return true;
}

bool SpriteAnimator::PlayDefault() {
    return !defaultClip.empty() && Play(defaultClip);
}

void SpriteAnimator::Stop() {
    playing_ = false;
}

int SpriteAnimator::FrameIndex() const {
    return clip_ ? FrameAt(*clip_, time_) : -1;
}

void SpriteAnimator::OnStart() {
    if (playOnStart) PlayDefault();
}

void SpriteAnimator::OnLateUpdate() {
    if (!playing_ || !clip_) return;
    time_ += GameObject().GetEngine().DeltaTime() * speed;
    if (!clip_->loop && time_ >= clip_->Length()) {
        time_ = clip_->Length();
        playing_ = false;
    }
    Show();
}

void SpriteAnimator::Show() {
    if (!clip_ || clip_->frames.empty()) return;
    int frame = clip_->frames[static_cast<size_t>(FrameAt(*clip_, time_))];
    if (frame == shown_) return;
    if (SpriteRenderer* r = TargetOf(*this)) {
        r->sprite = Sprite(atlas_, frame);
        shown_ = frame;
    }
}

} // namespace Host
