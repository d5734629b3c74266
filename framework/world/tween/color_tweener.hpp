#pragma once
#include "framework/world/tween/tweener.hpp"
#include "host/core/math.hpp"
#include "host/core/ref.hpp"

namespace Kinetra::Tween {

// Fades the colour of a sprite renderer or a UI widget to a target colour.
class ColorTweener : public TweenerBase<Host::Component*, Host::Color> {
public:
    Host::Color targetColor;
    float time = 0;
    Host::Ref<Host::Component> target;
    Callback callback;
    TweenMode easing = TweenMode::LINEAR;

    void TweenWithTime(TweenMode mode, Host::Component* target, Host::Color color, float time,
                       Callback callback) override;
    void TweenWithRate(TweenMode mode, Host::Component* target, Host::Color color, float rate,
                       Callback callback) override;

    // The colour of a colourable component; false for other components.
    static bool GetColor(const Host::Component* c, Host::Color& out);
    static bool SetColor(Host::Component* c, Host::Color color);

private:
    Host::Routine DoTween();
};

} // namespace Kinetra::Tween
