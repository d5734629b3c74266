/*
 * Draws a sprite as textured quads, one for the whole sprite or a grid of them in tiled mode.
 * Enabling the component adds it to the engine's Renderer and disabling removes it. Draw lays out
 * rectangles in local units around the pivot, LocalQuad mirrors them, and Plane carries their
 * corners through the object's transform to screen pixels. The Sorting methods report layer and
 * depth from the component's current state.
 */
#include "host/render/sprite_renderer.hpp"

#include <cmath>

#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"
#include "host/render/detail/sdl_backend.hpp"

namespace Host {

HOST_REGISTER(SpriteRenderer, "Host::SpriteRenderer", HOST_FIELD(sprite), HOST_FIELD(color),
              HOST_FIELD(flipX), HOST_FIELD(flipY), HOST_FIELD(sortingLayerName), HOST_FIELD(sortingOrder),
              HOST_FIELD(drawMode), HOST_FIELD(size));

namespace {
// Every tile costs one quad, so this bounds the work of one tiled draw.
constexpr int kMaxTiles = 4096;

// The world affine map of an object's local plane: world = origin + ax * x + ay * y.
struct Plane {
    Vector3 origin, ax, ay;
    explicit Plane(const Transform& t) {
        origin = t.TransformPoint({0, 0, 0});
        ax = t.TransformPoint({1, 0, 0}) - origin;
        ay = t.TransformPoint({0, 1, 0}) - origin;
    }
    // Corners snap to whole pixels, so neighbouring sprites and tiles meet without seams.
    SDL_FPoint ToPixels(const detail::WorldView& v, float x, float y) const {
        // World z is dropped, so an object turned out of the screen plane looks foreshortened.
        SDL_FPoint p = v.ToPixels(origin.x + ax.x * x + ay.x * y, origin.y + ax.y * x + ay.y * y);
        return {std::round(p.x), std::round(p.y)};
    }
};

// Queues the part of a sprite between local x0..x1, y0..y1, showing the source `src`.
void LocalQuad(detail::RenderBackend& b, const detail::WorldView& view, const Plane& plane,
               const Texture& tex, const SDL_FRect& src, float x0, float y0, float x1, float y1, bool flipX,
               bool flipY, SDL_Color color) {
    // Local zero is the pivot, so negating coordinates mirrors about it: a span of -0.5..1.5
    // becomes 0.5..-1.5.
    float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    // The order is top-left, top-right, bottom-right, bottom-left, with local y pointing up. A
    // flip moves the corners but not their order, which mirrors the image.
    const SDL_FPoint corners[4] = {
        plane.ToPixels(view, x0 * fx, y1 * fy), plane.ToPixels(view, x1 * fx, y1 * fy),
        plane.ToPixels(view, x1 * fx, y0 * fy), plane.ToPixels(view, x0 * fx, y0 * fy)};
    b.Quad(tex, src, corners, color);
}
} // namespace

bool SpriteRenderer::SpriteName(std::string_view name) {
    // The lookup goes to a temporary, so a failed one leaves the current sprite in place.
    Host::Sprite other = sprite.Sibling(name);
    if (!other) return false;
    sprite = std::move(other);
    return true;
}

int SpriteRenderer::SortingLayerIndex() const {
    return layer_.Resolve(sortingLayerName, GameObject().Name());
}
float SpriteRenderer::SortingDepth() const {
    return Transform().Position().z;
}
uint64_t SpriteRenderer::SortingSeq() const {
    return GameObject().CreationSeq();
}

void SpriteRenderer::OnEnable() {
    GameObject().GetEngine().Service<Renderer>().Add(*this);
}

void SpriteRenderer::OnDisable() {
    if (auto* r = GameObject().GetEngine().FindService<Renderer>()) r->Remove(*this);
}

void SpriteRenderer::Draw(detail::RenderBackend& b, const detail::WorldView& view) {
    if (!sprite) return;
    const Texture& tex = *sprite.Atlas()->Image();
    const PixelRect r = sprite.Rect();
    const float ppu = sprite.Atlas()->PixelsPerUnit();
    const Vector2 pivot = sprite.Pivot();
    const float w = static_cast<float>(r.w) / ppu, h = static_cast<float>(r.h) / ppu;
    const SDL_Color tint = detail::ToSdl(color);
    const Plane plane(Transform());
    const SDL_FRect full{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                         static_cast<float>(r.h)};

    if (drawMode == SpriteDrawMode::Simple) {
        float x0 = -pivot.x * w, y0 = -pivot.y * h;
        LocalQuad(b, view, plane, tex, full, x0, y0, x0 + w, y0 + h, flipX, flipY, tint);
        return;
    }
    const float W = std::fabs(size.x), H = std::fabs(size.y);
    // This also keeps the divisions by w and h below from dividing by zero.
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0) return;
    // The small slack absorbs rounding error: a ratio of 3.00001 gives 3 columns, not a fourth
    // sliver, while 2.5 still gives 3.
    const int cols = static_cast<int>(std::ceil(W / w - 1e-4f)),
              rows = static_cast<int>(std::ceil(H / h - 1e-4f));
    // Over the limit nothing is drawn, rather than part of the area.
    if (static_cast<long>(cols) * rows > kMaxTiles) return;
    // The pivot applies to the whole tiled area, not to each tile.
    const float left = -pivot.x * W, bottom = -pivot.y * H;
    for (int j = 0; j < rows; ++j) {
        float y0 = bottom + static_cast<float>(j) * h;
        float th = std::min(h, bottom + H - y0);
        float g = th / h; // the bottom part of the sprite shows in a cut top row
        for (int i = 0; i < cols; ++i) {
            float x0 = left + static_cast<float>(i) * w;
            float tw = std::min(w, left + W - x0);
            float f = tw / w;
            // Image y runs down, so a cut top row skips the upper source pixels: with H 2.5 and h
            // 1, the last row has g 0.5 and starts halfway down the rectangle.
            SDL_FRect src{full.x, full.y + full.h * (1 - g), full.w * f, full.h * g};
            LocalQuad(b, view, plane, tex, src, x0, y0, x0 + tw, y0 + th, flipX, flipY, tint);
        }
    }
}

} // namespace Host
