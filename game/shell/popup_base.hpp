#pragma once
#include <cstdint>

#include "game/play/foundation/mono_base.hpp"
#include "host/core/ref.hpp"
#include "host/ui/ui_tween.hpp"

// The show-and-hide frame every popup of the shell holds: a fading backdrop (the alpha tween's
// object) and a sliding panel (the position tween's object). Only those two objects are switched
// on and off; the popup's own component stays on an active object.
class PopupBase : public Pelmora::MonoBase {
public:
    static constexpr float kHideSeconds = 0.3f;

    Host::Ref<Host::UITweenAlpha> TweenAlpha;
    Host::Ref<Host::UITweenPosition> TweenPosition;

    // Activates both objects and plays both tweens forward. A deactivation still pending from
    // an earlier Hide is cancelled, so a popup reopened while it closes stays open.
    void Show();
    // Plays both tweens in reverse; 0.3 s of game time later both objects are deactivated.
    void Hide();
    // The backdrop is active (a closing popup counts as open until it is deactivated).
    bool IsOpen() const;

private:
    uint64_t generation_ = 0;
};
