/*
 * Draws a tinted sprite, or a plain rectangle without one, cut off from the right by the fill
 * amount.
 */
#include "host/ui/ui_sprite.hpp"

#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"
#include "host/render/detail/sdl_backend.hpp"
#include "host/ui/ui_rect.hpp"

namespace Host {

HOST_REGISTER(UISprite, "Host::UISprite", HOST_BASE(UIWidget), HOST_FIELD(sprite), HOST_FIELD(fillAmount));

bool UISprite::SpriteName(std::string_view name) {
    // Tested before the assignment, so an unknown name keeps the current sprite.
    Host::Sprite other = sprite.Sibling(name);
    if (!other) return false;
    sprite = std::move(other);
    return true;
}

void UISprite::DrawUI(const UIDrawContext& ctx, const UIRect& rect) {
    // Clamped, so a fillAmount of 1.5 cannot read beyond the sprite's part of the atlas.
    const float fill = Mathf::Clamp01(fillAmount);
    if (fill <= 0) return;
    const UIBox& box = rect.Box();
    float px, py, pw, ph;
    // Fill narrows target and source alike, which crops the image instead of squeezing it: at
    // 0.25, a 200-unit box shows the image's left quarter over 50 units.
    ctx.ToPixels(box.x, box.y, box.w * fill, box.h, px, py, pw, ph);
    SDL_FRect dst{px, py, pw, ph};
    SDL_Color tint = detail::ToSdl(color, rect.EffectiveAlpha());
    if (!sprite) {
        ctx.backend->Quad(ctx.backend->White(), SDL_FRect{1, 1, 2, 2}, dst, tint);
        return;
    }
    PixelRect r = sprite.Rect();
    SDL_FRect src{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w) * fill,
                  static_cast<float>(r.h)};
    ctx.backend->Quad(*sprite.Atlas()->Image(), src, dst, tint);
}

} // namespace Host
