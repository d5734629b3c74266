/*
 * Draws a label by rendering its text at the pixel size needed and copying that texture unscaled.
 * The printed size is turned back into canvas units for callers.
 */
#include "host/ui/ui_label.hpp"

#include <algorithm>
#include <cmath>

#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"
#include "host/render/detail/sdl_backend.hpp"
#include "host/ui/ui_rect.hpp"

namespace Host {

HOST_REGISTER(UILabel, "Host::UILabel", HOST_BASE(UIWidget), HOST_FIELD(text), HOST_FIELD(fontSize),
              HOST_FIELD(alignment), HOST_FIELD(wrap));

UILabel::UILabel() : cache_(std::make_unique<detail::CachedText>()) {
    raycastTarget = false;
}
UILabel::~UILabel() = default;

void UILabel::DrawUI(const UIDrawContext& ctx, const UIRect& rect) {
    const UIBox& box = rect.Box();
    float px, py, pw, ph;
    ctx.ToPixels(box.x, box.y, box.w, box.h, px, py, pw, ph);
    // Only the vertical scale affects the font, and a flipped rectangle counts as positive. A
    // fontSize of 24 at ctx.scale 1.5 and scaleY 1 gives 36 pixels.
    const float scaleY = std::fabs(rect.EffectiveScale().y);
    int size =
        std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * ctx.scale * scaleY)), 1, 512);
    // Without wrap the width passed is 0; with it at least 1, so a very narrow rectangle stays
    // distinct from no wrapping.
    const Texture* tex = cache_->Get(*ctx.backend, text, size, wrap ? std::max(1, static_cast<int>(pw)) : 0,
                                     AnchorAlign(alignment));
    if (!tex) {
        printed_ = {};
        return;
    }
    const float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
    printed_ = {tw / ctx.scale, th / ctx.scale};
    SDL_FRect dst{px + (pw - tw) * AnchorX(alignment), py + (ph - th) * AnchorYFromTop(alignment), tw, th};
    ctx.backend->Quad(*tex, SDL_FRect{0, 0, tw, th}, dst, detail::ToSdl(color, rect.EffectiveAlpha()));
}

} // namespace Host
