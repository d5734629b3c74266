/*
 * Enrols a rectangle with UISystem while it is enabled and answers questions about its state; the
 * box itself is computed by UISystem.
 */
#include "host/ui/ui_rect.hpp"

#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"
#include "host/ui/ui_system.hpp"
#include "host/ui/ui_widget.hpp"

namespace Host {

HOST_REGISTER(UIRect, "Host::UIRect", HOST_FIELD(anchorMin), HOST_FIELD(anchorMax), HOST_FIELD(pivot),
              HOST_FIELD(size), HOST_FIELD(depth), HOST_FIELD(alpha));

void UIRect::OnEnable() {
    GameObject().GetEngine().Service<UISystem>().Add(*this);
}

void UIRect::OnDisable() {
    // Uses FindService so that disabling a rect does not bring up a UISystem just to leave it.
    if (auto* ui = GameObject().GetEngine().FindService<UISystem>()) ui->Remove(*this);
}

bool UIRect::LaidOut() const {
    auto* ui = GameObject().GetEngine().FindService<UISystem>();
    // A rect skipped by the newest pass still carries an older number and so fails.
    return ui && IsActiveAndEnabled() && laidOutPass_ != 0 && laidOutPass_ == ui->Pass();
}

bool UIRect::CatchesTouches() const {
    if (button_) return true;
    for (const UIWidget* w : widgets_)
        if (w->raycastTarget) return true;
    return false;
}

} // namespace Host
