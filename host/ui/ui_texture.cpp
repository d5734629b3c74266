/*
 * Draws one texture stretched over a rectangle's box, converting the box from canvas units to
 * pixels through the draw context. The file named by `image` is loaded in OnStart, and a texture
 * already set in code wins over it.
 */
#include "host/ui/ui_texture.hpp"

#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"
#include "host/render/detail/sdl_backend.hpp"
#include "host/ui/ui_rect.hpp"

namespace Host {

HOST_REGISTER(UITexture, "Host::UITexture", HOST_BASE(UIWidget), HOST_FIELD(image));

void UITexture::OnStart() {
    if (!texture_ && !image.empty()) texture_ = Texture::Load(image);
}

void UITexture::DrawUI(const UIDrawContext& ctx, const UIRect& rect) {
    // Nothing is drawn before a texture is there or when it has no width, since the source
    // rectangle would be empty.
    if (!texture_ || texture_->Width() <= 0) return;
    const UIBox& box = rect.Box();
    float px, py, pw, ph;
    ctx.ToPixels(box.x, box.y, box.w, box.h, px, py, pw, ph);
    SDL_FRect src{0, 0, static_cast<float>(texture_->Width()), static_cast<float>(texture_->Height())};
    ctx.backend->Quad(*texture_, src, SDL_FRect{px, py, pw, ph}, detail::ToSdl(color, rect.EffectiveAlpha()));
}

} // namespace Host
