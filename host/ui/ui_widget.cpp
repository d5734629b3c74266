/*
 * Ties a widget to the UIRect on its object. Creation finds or adds the rect and reserves room in
 * its list; enabling puts the widget in that list and disabling takes it out.
 */
#include "host/ui/ui_widget.hpp"

#include <algorithm>

#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"
#include "host/ui/ui_rect.hpp"

namespace Host {

HOST_REGISTER(UIWidget, "Host::UIWidget", HOST_FIELD(color), HOST_FIELD(raycastTarget));

void UIWidget::OnCreate() {
    UIRect* r = GetComponent<UIRect>();
    if (!r) r = &GameObject().AddComponent<UIRect>();
    rect_.Reset(r);
    // Switching a widget on and off in play then never allocates.
    r->widgets_.reserve(++r->widgetsCreated_);
}

void UIWidget::OnEnable() {
    if (!rect_) rect_.Reset(GetComponent<UIRect>());
    if (UIRect* r = rect_.Get()) {
        auto& w = r->widgets_;
        // A widget is listed once at most, and one switched on again goes to the end of the list.
        if (std::find(w.begin(), w.end(), this) == w.end()) w.push_back(this);
    }
}

void UIWidget::OnDisable() {
    if (UIRect* r = rect_.Get()) {
        auto& w = r->widgets_;
        w.erase(std::remove(w.begin(), w.end(), this), w.end());
    }
}

} // namespace Host
