#pragma once
#include <string_view>

#include "host/render/sprite.hpp"
#include "host/ui/ui_widget.hpp"

namespace Host {

// A sprite stretched over its rectangle; with no sprite, a plain rectangle of `color` (a
// backdrop). `fillAmount` below 1 shows only that part of it, from the left.
class UISprite final : public UIWidget {
public:
    Host::Sprite sprite;
    float fillAmount = 1;

    // Switches to another sprite of the current sprite's atlas; false (unchanged) when none.
    bool SpriteName(std::string_view name);
    void DrawUI(const UIDrawContext& ctx, const UIRect& rect) override;
};

} // namespace Host
