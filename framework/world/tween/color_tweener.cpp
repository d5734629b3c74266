/*
 * Fades a component's colour, alpha included, from whatever it is when the routine starts.
 * TweenWithTime stores the request and starts DoTween, which writes a blend once a frame and ends
 * on the exact target colour. GetColor and SetColor find the colour by dynamic cast, so a
 * component of another kind is left unchanged.
 */
#include "framework/world/tween/color_tweener.hpp"

#include "host/core/registry.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/ui/ui_widget.hpp"

namespace Kinetra::Tween {

HOST_REGISTER(ColorTweener, "Kinetra::Tween::ColorTweener");

bool ColorTweener::GetColor(const Host::Component* c, Host::Color& out) {
    if (auto* s = dynamic_cast<const Host::SpriteRenderer*>(c)) {
        out = s->color;
        return true;
    }
    if (auto* w = dynamic_cast<const Host::UIWidget*>(c)) {
        out = w->color;
        return true;
    }
    return false;
}

bool ColorTweener::SetColor(Host::Component* c, Host::Color color) {
    if (auto* s = dynamic_cast<Host::SpriteRenderer*>(c)) {
        s->color = color;
        return true;
    }
    if (auto* w = dynamic_cast<Host::UIWidget*>(c)) {
        w->color = color;
        return true;
    }
    return false;
}

void ColorTweener::TweenWithTime(TweenMode mode, Host::Component* t, Host::Color color, float seconds,
                                 Callback cb) {
    // Must come first, or an earlier fade would go on writing colours beside the new one.
    Stop();
    target = t;
    targetColor = color;
    time = seconds;
    callback = std::move(cb);
    // A zero or negative time counts as a snap: the colour and the callback are both done within
    // this call.
    if (mode == TweenMode::SNAP || time <= 0) {
        SetColor(t, color);
        if (callback) callback(t, color);
        return;
    }
    if (!detail::KnownEasedMode(mode)) detail::LogUnknownMode(mode);
    easing = mode == TweenMode::EASE_IN_OUT ? TweenMode::EASE_IN_OUT : TweenMode::LINEAR;
    running_ = StartRoutine(DoTween());
}

void ColorTweener::TweenWithRate(TweenMode, Host::Component*, Host::Color, float, Callback) {
    Host::Log::Warning("ColorTweener does not support tween by rate");
}

Host::Routine ColorTweener::DoTween() {
    active_ = true;
    Host::Color start;
    GetColor(target.Get(), start);
    float elapsed = 0;
    while (elapsed < time) {
        // With time 2 and elapsed 0.5, f is 0.25 when linear and 0.15625 when eased.
        const float f = Ease(easing, elapsed / time);
        SetColor(target.Get(),
                 {start.r + (targetColor.r - start.r) * f, start.g + (targetColor.g - start.g) * f,
                  start.b + (targetColor.b - start.b) * f, start.a + (targetColor.a - start.a) * f});
        co_await Host::NextFrame();
        elapsed += FrameTime();
    }
    // Clearing the handle before the callback lets the callback start a new tween without stopping
    // the routine it runs in.
    Finished();
    SetColor(target.Get(), targetColor);
    if (Callback done = std::move(callback)) done(target.Get(), targetColor);
}

} // namespace Kinetra::Tween
