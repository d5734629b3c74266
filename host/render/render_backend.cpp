/*
 * Draws textured quads into one target and renders text into textures. With a direct surface,
 * quads are queued in the software blitter and appear when Finish runs it. Otherwise upright quads
 * go to SDL at once, while turned ones gather in a triangle batch until Flush; Finish does not
 * flush that batch. Two process-wide lists record the living renderer generations and backends, so
 * that textures, which can outlive a backend, can tell whether their renderer still exists and
 * have pending draws finished before their pixels go.
 */
#include <algorithm>
#include <cmath>

#include "host/core/log.hpp"
#include "host/render/detail/sdl_backend.hpp"

namespace Host::detail {
namespace {
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// At four vertices and six indices a quad, a full batch holds 8192 vertices and 12288 indices,
// which the constructor reserves up front.
constexpr size_t kMaxBatchQuads = 2048;

std::vector<uint64_t>& AliveGenerations() {
    static std::vector<uint64_t> alive;
    return alive;
}

// Never destroyed: a texture kept in a static object may go after every other static at exit.
std::vector<RenderBackend*>& Backends() {
    static auto* all = new std::vector<RenderBackend*>();
    return *all;
}

// Clamps before scaling, so values outside 0 to 1 cannot wrap around in the byte; 0.5 becomes 128.
uint8_t Channel(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}
} // namespace

bool RendererAlive(uint64_t generation) {
    const auto& a = AliveGenerations();
    return std::find(a.begin(), a.end(), generation) != a.end();
}

// `alpha` scales only the alpha channel, and the product is clamped, not the factors.
SDL_Color ToSdl(Color c, float alpha) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)};
}

RenderBackend::RenderBackend(SDL_Renderer* renderer, uint64_t generation, SDL_Surface* direct)
    : sdl_(renderer), generation_(generation), direct_(direct) {
    AliveGenerations().push_back(generation);
    Backends().push_back(this);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    RefreshSize();
    verts_.reserve(kMaxBatchQuads * 4);
    indices_.reserve(kMaxBatchQuads * 6);
    white_ = Texture::Create(4, 4);
    SDL_Surface* s = TextureAccess::Surface(*white_);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
}

// Fonts must be closed before TTF_Quit. The SDL renderer itself is not destroyed here. `white_` is
// released after this body, when the backend is already off both lists.
RenderBackend::~RenderBackend() {
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
    if (fontsStarted_) TTF_Quit(); // the font library counts its users

    auto& a = AliveGenerations();
    a.erase(std::remove(a.begin(), a.end(), generation_), a.end());
    auto& all = Backends();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void RenderBackend::Finish(const Blitter::Copy* copy) {
    // Needs a direct surface, since Target reads its fields.
    if (copy && direct_) blitter_.Retarget(Target()); // a frame with nothing queued is copied too
    blitter_.Run(copy);
}

// Queued blits hold raw pointers to the texture's pixels, so they have to be drawn before those
// pixels are freed or replaced. Every backend is asked, as the same texture may be queued in
// several.
void TextureLeaving(const Texture& t) {
    const SDL_Surface* s = TextureAccess::Surface(t);
    if (!s) return;
    for (RenderBackend* b : Backends())
        if (b->blitter_.Reads(static_cast<const uint8_t*>(s->pixels))) b->blitter_.Run();
}

void RenderBackend::RefreshSize() {
    // Falls back to 1x1 when the size is unknown or empty, so the width and height are always
    // positive.
    if (SDL_GetRendererOutputSize(sdl_, &width_, &height_) != 0 || width_ <= 0 || height_ <= 0) {
        width_ = 1;
        height_ = 1;
    }
}

// The copy is cached in the texture itself together with the generation and version it was made
// from. A matching pair returns at once; a newer version is written into the existing copy if the
// size still fits, and otherwise a new one is created.
SDL_Texture* RenderBackend::Upload(const Texture& t) {
    SDL_Surface* surface = TextureAccess::Surface(t);
    if (!surface) return nullptr;
    SDL_Texture*& gpu = TextureAccess::Gpu(t);
    uint64_t& gen = TextureAccess::GpuGeneration(t);
    uint64_t& ver = TextureAccess::GpuVersion(t);
    // The generation is checked before the handle is used, because a copy from another renderer
    // may already be gone.
    if (gpu && gen == generation_) {
        if (ver == TextureAccess::Version(t)) return gpu;
        int w = 0, h = 0;
        SDL_QueryTexture(gpu, nullptr, nullptr, &w, &h);
        if (w == surface->w && h == surface->h &&
            SDL_UpdateTexture(gpu, nullptr, surface->pixels, surface->pitch) == 0) {
            SDL_SetTextureScaleMode(gpu, t.Smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            ver = TextureAccess::Version(t);
            return gpu;
        }
        SDL_DestroyTexture(gpu);
    }
    // A copy made by another (or a destroyed) renderer is left to that renderer.
    gpu = SDL_CreateTextureFromSurface(sdl_, surface);
    // Recorded even when creation failed; the null handle still makes the next call try again.
    gen = generation_;
    ver = TextureAccess::Version(t);
    if (!gpu) {
        Log::Error(std::string("Renderer: a texture could not be uploaded: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(gpu, t.Smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return gpu;
}

void RenderBackend::Quad(const Texture& t, const SDL_FRect& src, const SDL_FPoint (&corners)[4],
                         SDL_Color color) {
    if (color.a == 0) return;
    // Upright quads (most sprites) take the blitter, which is far quicker than triangles on the
    // software renderer; turned ones go through the geometry batch.
    const bool upright = corners[0].y == corners[1].y && corners[2].y == corners[3].y &&
                         corners[0].x == corners[3].x && corners[1].x == corners[2].x;
    // Exact comparison is enough here: the overload taking a rectangle builds its corners from
    // shared sums, so they match exactly.
    if (upright) {
        // This quad bypasses the batch, so the turned quads queued before it must be drawn first
        // to keep the order.
        Flush();
        int flip = SDL_FLIP_NONE;
        if (corners[1].x < corners[0].x) flip |= SDL_FLIP_HORIZONTAL;
        if (corners[3].y < corners[0].y) flip |= SDL_FLIP_VERTICAL;
        // The target rectangle must have positive sides, so mirroring moves into the flip flags: a
        // left corner at x = 50 and a right one at x = 10 give x = 10, width 40 and a horizontal
        // flip.
        SDL_FRect dst{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[3].y),
                      std::fabs(corners[1].x - corners[0].x), std::fabs(corners[3].y - corners[0].y)};
        if (dst.w <= 0 || dst.h <= 0) return;
        if (direct_) {
            Blit(t, src, dst, flip & SDL_FLIP_HORIZONTAL, flip & SDL_FLIP_VERTICAL, color);
            return;
        }
        SDL_Texture* gpu = Upload(t);
        if (!gpu) return;
        // SDL takes the source in whole pixels; the minimum of 1 keeps a thin source from rounding
        // to nothing.
        SDL_Rect isrc{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                      std::max(1, static_cast<int>(std::lround(src.w))),
                      std::max(1, static_cast<int>(std::lround(src.h)))};
        SDL_SetTextureColorMod(gpu, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(gpu, color.a);
        SDL_RenderCopyExF(sdl_, gpu, &isrc, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    if (direct_) {
        BlitTurned(t, src, corners, color);
        return;
    }
    // A batch can use only one texture. It is held by plain pointer, so the texture must stay
    // alive until Flush.
    if (&t != batchTexture_ || verts_.size() >= kMaxBatchQuads * 4) {
        Flush();
        // Set after Flush, which clears it.
        batchTexture_ = &t;
    }
    // The vertices take texture coordinates from 0 to 1, hence the division; the minimum of 1
    // avoids dividing by zero for an empty texture.
    float tw = static_cast<float>(std::max(1, t.Width())), th = static_cast<float>(std::max(1, t.Height()));
    float u0 = src.x / tw, v0 = src.y / th, u1 = (src.x + src.w) / tw, v1 = (src.y + src.h) / th;
    int base = static_cast<int>(verts_.size());
    verts_.push_back({corners[0], color, {u0, v0}});
    verts_.push_back({corners[1], color, {u1, v0}});
    verts_.push_back({corners[2], color, {u1, v1}});
    verts_.push_back({corners[3], color, {u0, v1}});
    // Two triangles share the diagonal from corner 0 to corner 2. The second quad has base 4 and
    // adds 4, 5, 6, 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3})
        indices_.push_back(base + i);
}

void RenderBackend::Quad(const Texture& t, const SDL_FRect& src, const SDL_FRect& dst, SDL_Color color) {
    const SDL_FPoint corners[4] = {
        {dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}};
    Quad(t, src, corners, color);
}

void RenderBackend::Flush() {
    if (!verts_.empty() && batchTexture_) {
        if (SDL_Texture* gpu = Upload(*batchTexture_)) {
            SDL_SetTextureColorMod(gpu, 255, 255, 255); // the vertices carry the colour
            SDL_SetTextureAlphaMod(gpu, 255);
            SDL_RenderGeometry(sdl_, gpu, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                               static_cast<int>(indices_.size()));
            sdlPending_ = true;
        }
    }
    // The batch is emptied even when the upload failed, so those quads are lost rather than
    // retried with a pointer that may no longer hold.
    verts_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

// Must run before the blitter is given new draws: geometry SDL still holds would otherwise reach
// the surface later and cover them.
void RenderBackend::SyncSdl() {
    if (sdlPending_) SDL_RenderFlush(sdl_);
    sdlPending_ = false;
}

void RenderBackend::Clear(SDL_Color c) {
    Flush();
    if (direct_) {
        sdlPending_ = false; // whatever SDL still holds is covered by the clear
        // Emptying SDL's queue now keeps its older drawing from landing on top of the fill, which
        // the blitter only carries out later.
        SDL_RenderFlush(sdl_);
        blitter_.Fill(Target(), c.r, c.g, c.b, c.a);
        return;
    }
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(sdl_);
}

namespace {
SourceRows RowsOf(const SDL_Surface* s) {
    return {static_cast<const uint8_t*>(s->pixels), s->w, s->h, s->pitch};
}
} // namespace

const PixelRuns* TextureAccess::Runs(const Texture& t) {
    const SDL_Surface* s = t.surface_;
    // Small images (text, mostly, made anew whenever it changes) are blended as they are: their
    // runs would cost an allocation for little gain.
    constexpr int kMinPixels = 1 << 16;
    // The limit is 65536 pixels: 256x256 gets runs, 256x255 does not. With nullptr the blitter
    // visits every source pixel.
    if (!s || s->w * s->h < kMinPixels) return nullptr;
    if (!t.runs_ || t.runsVersion_ != t.version_) {
        TextureLeaving(t); // queued draws still read the old runs
        auto runs = std::make_shared<PixelRuns>();
        runs->Build(RowsOf(s));
        t.runs_ = std::move(runs);
        t.runsVersion_ = t.version_;
    }
    // The texture keeps ownership; queued draws borrow this pointer until the blitter has run.
    return t.runs_.get();
}

// Requires a direct surface; callers check `direct_` first.
PixelRows RenderBackend::Target() const {
    return {static_cast<uint8_t*>(direct_->pixels), direct_->w, direct_->h, direct_->pitch};
}

void RenderBackend::Blit(const Texture& t, const SDL_FRect& src, const SDL_FRect& dst, bool flipX, bool flipY,
                         SDL_Color color) {
    SDL_Surface* from = TextureAccess::Surface(t);
    if (!from) return;
    SyncSdl();
    blitter_.Upright(Target(), RowsOf(from), {src.x, src.y, src.w, src.h}, {dst.x, dst.y, dst.w, dst.h}, flipX,
                     flipY, {color.r, color.g, color.b, color.a}, TextureAccess::Runs(t));
}

void RenderBackend::BlitTurned(const Texture& t, const SDL_FRect& src, const SDL_FPoint (&c)[4],
                               SDL_Color color) {
    SDL_Surface* from = TextureAccess::Surface(t);
    if (!from) return;
    SyncSdl();
    const BlitPoint corners[4] = {{c[0].x, c[0].y}, {c[1].x, c[1].y}, {c[2].x, c[2].y}, {c[3].x, c[3].y}};
    blitter_.Turned(Target(), RowsOf(from), {src.x, src.y, src.w, src.h}, corners,
                    {color.r, color.g, color.b, color.a});
}

TTF_Font* RenderBackend::Font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Looked up before the failure flag, so sizes already open keep working after another size has
    // failed.
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    if (fontFailed_) return nullptr;
    if (!fontsStarted_) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("Text: the font library did not start: ") + TTF_GetError());
            // One failure stops all further attempts to open fonts for this backend, so the error
            // is logged once and not on every frame.
            fontFailed_ = true;
            return nullptr;
        }
        fontsStarted_ = true;
    }
    TTF_Font* f = TTF_OpenFont(kFontPath, pixelSize);
    if (!f) {
        Log::Error(std::string("Text: the font ") + kFontPath + " could not be opened: " + TTF_GetError());
        fontFailed_ = true;
        return nullptr;
    }
    fonts_.emplace(pixelSize, f);
    return f;
}

SDL_Surface* RenderBackend::TextSurface(std::string_view text, int pixelSize, int wrapWidth, int align) {
    if (text.empty()) return nullptr;
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    // A string_view need not end in a zero, which the font library requires. Reusing the member's
    // buffer saves an allocation per call.
    textScratch_.assign(text);
    // The alignment is stored in the font, which all text of this size shares, so it is set before
    // every rendering.
    TTF_SetFontWrappedAlign(font, align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_LEFT);
    // A wrap width of 0 breaks lines only at newlines, and negative widths are treated as 0.
    return TextureAccess::ToRgba(TTF_RenderUTF8_Blended_Wrapped(
        font, textScratch_.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(std::max(0, wrapWidth))));
}

std::shared_ptr<Texture> RenderBackend::RenderText(std::string_view text, int pixelSize, int wrapWidth,
                                                   int align) {
    auto t = TextureAccess::Adopt(TextSurface(text, pixelSize, wrapWidth, align));
    if (t) t->Smooth(true);
    return t;
}

bool RenderBackend::RenderTextInto(Texture& into, std::string_view text, int pixelSize, int wrapWidth, int align) {
    // Rendered before `into` is touched, so a failure leaves its old pixels in place.
    SDL_Surface* s = TextSurface(text, pixelSize, wrapWidth, align);
    if (!s) return false;
    TextureAccess::Replace(into, s);
    into.Smooth(true);
    return true;
}

} // namespace Host::detail
