#pragma once
#include "host/core/component.hpp"
#include "host/core/event.hpp"
#include "host/core/math.hpp"
#include "host/tween/ease.hpp"

namespace Host {

// Base of the UI tweens: a factor runs from 0 to 1 (forward) or back to 0 (reverse) over
// `duration` seconds of unscaled time, after `delay`, so UI moves while the game is paused.
// Playing starts from the current factor; a tween that is not playing leaves its target alone.
class UITweener : public Component {
public:
    float duration = 0.3f;
    float delay = 0;
    Host::Ease ease = Host::Ease::Linear;

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // Back to the start of the last direction played (factor 0 forward, 1 in reverse).
    void ResetToBeginning();
    bool IsPlaying() const { return playing_; }
    float Factor() const { return factor_; }
    // Raised when a play reaches its end.
    Event<> Finished;

protected:
    virtual void Apply(float eased) = 0;
    void OnUpdate() override;

private:
    float factor_ = 0;
    float delayLeft_ = 0;
    bool forward_ = true;
    bool playing_ = false;
};

// Fades the object's UIRect (with its children) from `from` to `to`.
class UITweenAlpha final : public UITweener {
public:
    float from = 0;
    float to = 1;

protected:
    void Apply(float eased) override;
};

// Moves the object's local position from `from` to `to`.
class UITweenPosition final : public UITweener {
public:
    Vector3 from;
    Vector3 to;

protected:
    void Apply(float eased) override;
};

} // namespace Host
