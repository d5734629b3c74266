/*
 * Draws a text at once over what the frame already holds. Label gives up early without an engine,
 * a text or an open frame; otherwise it takes a rendered texture from a small cache kept as an
 * engine service, aligns it in the rectangle and flushes the quad.
 */
#include "host/ui/overlay.hpp"

#include <algorithm>
#include <vector>

#include "host/core/engine.hpp"
#include "host/render/detail/sdl_backend.hpp"
#include "host/render/renderer.hpp"

namespace Host {
namespace {
// The texts drawn lately, kept so a steady overlay renders each text once.
class OverlayTexts final : public Subsystem {
public:
    // Get never goes beyond kMax entries, so this one reservation is enough to keep them from
    // moving.
    explicit OverlayTexts(Engine& e) : engine_(e) { entries_.reserve(kMax); }
    const Texture* Get(detail::RenderBackend& b, std::string_view text, int px, int align) {
        uint64_t frame = engine_.FrameCount();
        Entry* free = nullptr;
        for (auto& e : entries_) {
            if (e.text.text == text && e.text.pixelSize == px && e.text.align == align && e.text.texture) {
                e.used = frame;
                return e.text.texture.get();
            }
            // Only an entry unused in both this frame and the last may be replaced, oldest first:
            // in frame 10, one last used in 8 qualifies and one used in 9 does not.
            if (e.used + 1 < frame && (!free || e.used < free->used)) free = &e;
        }
        if (!free) {
            // With all 64 entries in recent use, a new text gets no texture and Label skips it.
            if (entries_.size() >= kMax) return nullptr;
            free = &entries_.emplace_back();
        }
        free->used = frame;
        return free->text.Get(b, text, px, 0, align);
    }

private:
    static constexpr size_t kMax = 64;
    struct Entry {
        detail::CachedText text;
        uint64_t used = 0;
    };
    Engine& engine_;
    std::vector<Entry> entries_;
};
} // namespace

void Overlay::Label(OverlayRect rect, std::string_view text, int fontSize, Color color,
                    TextAnchor alignment) {
    Engine* e = Engine::Current();
    if (!e || text.empty()) return;
    Renderer* r = e->FindService<Renderer>();
    if (!r || !r->InFrame()) return;
    detail::RenderBackend* b = r->Backend();
    const Texture* tex =
        e->Service<OverlayTexts>().Get(*b, text, std::clamp(fontSize, 1, 512), AnchorAlign(alignment));
    if (!tex) return;
    float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
    SDL_FRect dst{rect.x + (rect.w - tw) * AnchorX(alignment),
                  rect.y + (rect.h - th) * AnchorYFromTop(alignment), tw, th};
    b->Quad(*tex, SDL_FRect{0, 0, tw, th}, dst, detail::ToSdl(color));
    b->Flush();
}

} // namespace Host
