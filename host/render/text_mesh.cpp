/*
 * Draws a block of text in the world as one textured quad. Draw picks a pixel size from the view's
 * scale, gets the text's texture through cache_, and scales it back to world units around the
 * anchor. Like a sprite, the component is in the Renderer's list only while enabled.
 */
#include "host/render/text_mesh.hpp"

#include <algorithm>
#include <cmath>

#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"
#include "host/render/detail/sdl_backend.hpp"

namespace Host {

HOST_REGISTER(TextMesh, "Host::TextMesh", HOST_FIELD(text), HOST_FIELD(characterSize), HOST_FIELD(color),
              HOST_FIELD(anchor), HOST_FIELD(sortingLayerName), HOST_FIELD(sortingOrder));

TextMesh::TextMesh() : cache_(std::make_unique<detail::CachedText>()) {}
// Defined here because destroying the unique_ptr needs the full CachedText type, which the header
// only declares.
TextMesh::~TextMesh() = default;

int TextMesh::SortingLayerIndex() const {
    return layer_.Resolve(sortingLayerName, GameObject().Name());
}
float TextMesh::SortingDepth() const {
    return Transform().Position().z;
}
uint64_t TextMesh::SortingSeq() const {
    return GameObject().CreationSeq();
}

void TextMesh::OnEnable() {
    GameObject().GetEngine().Service<Renderer>().Add(*this);
}

void TextMesh::OnDisable() {
    if (auto* r = GameObject().GetEngine().FindService<Renderer>()) r->Remove(*this);
}

void TextMesh::Draw(detail::RenderBackend& b, const detail::WorldView& view) {
    // Written as a negation so that NaN is refused too.
    if (text.empty() || !(characterSize > 0)) return;
    // Render at the size the text shows on screen, so it stays sharp.
    float ppu = view.PixelsPerUnit();
    // At 100 pixels per unit, a size of 0.5 gives 50 pixels, and a size of 4 is held to 256.
    int px = std::clamp(static_cast<int>(std::lround(characterSize * ppu)), 4, 256);
    const Texture* tex = cache_->Get(b, text, px, 0, AnchorAlign(anchor));
    if (!tex) return;
    // Dividing by the clamped size keeps the world size right: 4 / 256 stretches the texture back
    // to 4 units.
    float scale = characterSize / static_cast<float>(px); // world units per text pixel
    float w = static_cast<float>(tex->Width()) * scale, h = static_cast<float>(tex->Height()) * scale;
    float x0 = -AnchorX(anchor) * w;
    // A top anchor gives y1 = 0, so the block hangs below the position; a bottom one gives y1 = h.
    float y1 = AnchorYFromTop(anchor) * h;
    float x1 = x0 + w, y0 = y1 - h;
    const Host::Transform& t = Transform();
    auto at = [&](float x, float y) {
        Vector3 p = t.TransformPoint({x, y, 0});
        return view.ToPixels(p.x, p.y);
    };
    const SDL_FPoint corners[4] = {at(x0, y1), at(x1, y1), at(x1, y0), at(x0, y0)};
    SDL_FRect src{0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())};
    b.Quad(*tex, src, corners, detail::ToSdl(color));
}

} // namespace Host
