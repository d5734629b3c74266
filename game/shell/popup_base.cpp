/*
 * Opens and closes a popup frame by playing its tweens and switching their objects on and off.
 * Show and Hide share a generation counter, which tells a delayed deactivation that a newer call
 * has overtaken it.
 */
#include "game/shell/popup_base.hpp"

#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"

HOST_REGISTER(PopupBase, "PopupBase", HOST_FIELD(TweenAlpha), HOST_FIELD(TweenPosition));

void PopupBase::Show() {
    ++generation_;
    if (TweenAlpha) {
        TweenAlpha->GameObject().SetActive(true);
        TweenAlpha->PlayForward();
    }
    if (TweenPosition) {
        TweenPosition->GameObject().SetActive(true);
        TweenPosition->PlayForward();
    }
}

void PopupBase::Hide() {
    if (TweenAlpha) TweenAlpha->PlayReverse();
    if (TweenPosition) TweenPosition->PlayReverse();
    // If this stores 5 and Show runs within 0.3 s, the counter is 6, so the callback sees 5 != 6
    // and leaves the objects active.
    const uint64_t hiding = ++generation_;
    Invoke(kHideSeconds, [this, hiding] {
        if (hiding != generation_) return;
        if (TweenAlpha) TweenAlpha->GameObject().SetActive(false);
        if (TweenPosition) TweenPosition->GameObject().SetActive(false);
    });
}

bool PopupBase::IsOpen() const { return TweenAlpha && TweenAlpha->GameObject().ActiveSelf(); }
