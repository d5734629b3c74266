/*
 * Moves a factor between 0 and 1 by unscaled frame time, eases it and hands the result to the
 * subclass's Apply, which writes the alpha or the local position. Play sets the direction and the
 * delay; OnUpdate then steps the factor until it reaches its end, stops and raises Finished.
 */
#include "host/ui/ui_tween.hpp"

#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"
#include "host/ui/ui_rect.hpp"

namespace Host {

HOST_REGISTER(UITweener, "Host::UITweener", HOST_FIELD(duration), HOST_FIELD(delay), HOST_FIELD(ease),
              HOST_BUTTON(PlayForward), HOST_BUTTON(PlayReverse));
HOST_REGISTER(UITweenAlpha, "Host::UITweenAlpha", HOST_BASE(UITweener), HOST_FIELD(from), HOST_FIELD(to));
HOST_REGISTER(UITweenPosition, "Host::UITweenPosition", HOST_BASE(UITweener), HOST_FIELD(from),
              HOST_FIELD(to));

// The factor is kept, so reversing halfway runs back from there. The current value is applied at
// once, even while the delay still runs.
void UITweener::Play(bool forward) {
    forward_ = forward;
    playing_ = true;
    delayLeft_ = delay;
    Apply(Evaluate(ease, factor_));
}

void UITweener::ResetToBeginning() {
    factor_ = forward_ ? 0.0f : 1.0f;
    Apply(Evaluate(ease, factor_));
}

void UITweener::OnUpdate() {
    if (!playing_) return;
    float dt = GameObject().GetEngine().UnscaledDeltaTime();
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Time beyond the delay counts for the tween: with 0.010 s left and a frame of 0.016 s,
        // 0.006 s moves the factor.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    // Without a duration a single step covers the whole way.
    float step = duration > 0 ? dt / duration : 1.0f;
    factor_ = Mathf::Clamp01(factor_ + (forward_ ? step : -step));
    // Frame times do not add up exactly; a hair from the end is the end.
    constexpr float kEnd = 1e-5f;
    if (factor_ < kEnd) factor_ = 0;
    if (factor_ > 1 - kEnd) factor_ = 1;
    Apply(Evaluate(ease, factor_));
    if ((forward_ && factor_ >= 1) || (!forward_ && factor_ <= 0)) {
        // Cleared before the event, so a handler that calls Play again keeps the tween running.
        playing_ = false;
        Finished.Raise();
    }
}

void UITweenAlpha::Apply(float eased) {
    if (UIRect* r = GetComponent<UIRect>()) r->alpha = from + (to - from) * eased;
}

void UITweenPosition::Apply(float eased) {
    Transform().LocalPosition(Vector3::Lerp(from, to, eased));
}

} // namespace Host
