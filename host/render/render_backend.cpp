#include <algorithm>
#include <cmath>

#include "host/core/log.hpp"
#include "host/render/detail/sdl_backend.hpp"

namespace Host::detail {
namespace {
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr size_t kMaxBatchQuads = 2048;

std::vector<uint64_t>& AliveGenerations() {
    static std::vector<uint64_t> alive;
    return alive;
}

uint8_t Channel(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}
} // namespace

bool RendererAlive(uint64_t generation) {
    const auto& a = AliveGenerations();
    return std::find(a.begin(), a.end(), generation) != a.end();
}

SDL_Color ToSdl(Color c, float alpha) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)};
}

RenderBackend::RenderBackend(SDL_Renderer* renderer, uint64_t generation, SDL_Surface* direct)
    : sdl_(renderer), generation_(generation), direct_(direct) {
    AliveGenerations().push_back(generation);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    RefreshSize();
    verts_.reserve(kMaxBatchQuads * 4);
    columns_.reserve(8192);
    indices_.reserve(kMaxBatchQuads * 6);
    white_ = Texture::Create(4, 4);
    SDL_Surface* s = TextureAccess::Surface(*white_);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
}

RenderBackend::~RenderBackend() {
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
    if (fontsStarted_) TTF_Quit(); // the font library counts its users

    auto& a = AliveGenerations();
    a.erase(std::remove(a.begin(), a.end(), generation_), a.end());
}

void RenderBackend::RefreshSize() {
    if (SDL_GetRendererOutputSize(sdl_, &width_, &height_) != 0 || width_ <= 0 || height_ <= 0) {
        width_ = 1;
        height_ = 1;
    }
}

SDL_Texture* RenderBackend::Upload(const Texture& t) {
    SDL_Surface* surface = TextureAccess::Surface(t);
    if (!surface) return nullptr;
    SDL_Texture*& gpu = TextureAccess::Gpu(t);
    uint64_t& gen = TextureAccess::GpuGeneration(t);
    uint64_t& ver = TextureAccess::GpuVersion(t);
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
    if (upright) {
        Flush();
        int flip = SDL_FLIP_NONE;
        if (corners[1].x < corners[0].x) flip |= SDL_FLIP_HORIZONTAL;
        if (corners[3].y < corners[0].y) flip |= SDL_FLIP_VERTICAL;
        SDL_FRect dst{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[3].y),
                      std::fabs(corners[1].x - corners[0].x), std::fabs(corners[3].y - corners[0].y)};
        if (dst.w <= 0 || dst.h <= 0) return;
        if (direct_) {
            Blit(t, src, dst, flip & SDL_FLIP_HORIZONTAL, flip & SDL_FLIP_VERTICAL, color);
            return;
        }
        SDL_Texture* gpu = Upload(t);
        if (!gpu) return;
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
    if (&t != batchTexture_ || verts_.size() >= kMaxBatchQuads * 4) {
        Flush();
        batchTexture_ = &t;
    }
    float tw = static_cast<float>(std::max(1, t.Width())), th = static_cast<float>(std::max(1, t.Height()));
    float u0 = src.x / tw, v0 = src.y / th, u1 = (src.x + src.w) / tw, v1 = (src.y + src.h) / th;
    int base = static_cast<int>(verts_.size());
    verts_.push_back({corners[0], color, {u0, v0}});
    verts_.push_back({corners[1], color, {u1, v0}});
    verts_.push_back({corners[2], color, {u1, v1}});
    verts_.push_back({corners[3], color, {u0, v1}});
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
    verts_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

void RenderBackend::SyncSdl() {
    if (sdlPending_) SDL_RenderFlush(sdl_);
    sdlPending_ = false;
}

void RenderBackend::Clear(SDL_Color c) {
    Flush();
    if (direct_) {
        sdlPending_ = false; // whatever SDL still holds is covered by the clear
        SDL_RenderFlush(sdl_);
        SDL_FillRect(direct_, nullptr, SDL_MapRGBA(direct_->format, c.r, c.g, c.b, c.a));
        return;
    }
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(sdl_);
}

namespace {
// Source-over blend of one texture pixel, tinted, into a target pixel (both RGBA bytes).
inline void BlendPixel(uint8_t* d, const uint8_t* s, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma,
                       bool plain) {
    uint32_t a = plain ? s[3] : (s[3] * ma + 127) / 255;
    if (a == 0) return;
    uint32_t r = s[0], g = s[1], b = s[2];
    if (!plain) {
        r = (r * mr + 127) / 255;
        g = (g * mg + 127) / 255;
        b = (b * mb + 127) / 255;
    }
    if (a == 255) {
        d[0] = static_cast<uint8_t>(r);
        d[1] = static_cast<uint8_t>(g);
        d[2] = static_cast<uint8_t>(b);
        d[3] = 255;
        return;
    }
    uint32_t ia = 255 - a;
    d[0] = static_cast<uint8_t>((r * a + d[0] * ia + 127) / 255);
    d[1] = static_cast<uint8_t>((g * a + d[1] * ia + 127) / 255);
    d[2] = static_cast<uint8_t>((b * a + d[2] * ia + 127) / 255);
    d[3] = static_cast<uint8_t>(a + (d[3] * ia + 127) / 255);
}
} // namespace

// Nearest-pixel scaled copy with colour modulation and source-over blending, into the RGBA
// off-screen surface. A target pixel is covered when its centre lies inside `dst`.
void RenderBackend::Blit(const Texture& t, const SDL_FRect& src, const SDL_FRect& dst, bool flipX, bool flipY,
                         SDL_Color color) {
    SDL_Surface* from = TextureAccess::Surface(t);
    if (!from || from->w <= 0 || from->h <= 0) return;
    SyncSdl();
    const int x0 = std::max(0, static_cast<int>(std::ceil(dst.x - 0.5f)));
    const int x1 = std::min(direct_->w, static_cast<int>(std::ceil(dst.x + dst.w - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(dst.y - 0.5f)));
    const int y1 = std::min(direct_->h, static_cast<int>(std::ceil(dst.y + dst.h - 0.5f)));
    if (x0 >= x1 || y0 >= y1) return;
    const float sx0 = std::clamp(src.x, 0.0f, static_cast<float>(from->w)),
                sy0 = std::clamp(src.y, 0.0f, static_cast<float>(from->h));
    const float sw = std::min(src.w, static_cast<float>(from->w) - sx0),
                sh = std::min(src.h, static_cast<float>(from->h) - sy0);
    if (sw <= 0 || sh <= 0) return;
    const int lastX = static_cast<int>(std::ceil(sx0 + sw)) - 1,
              lastY = static_cast<int>(std::ceil(sy0 + sh)) - 1;
    columns_.resize(static_cast<size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        float u = (static_cast<float>(x) + 0.5f - dst.x) / dst.w;
        if (flipX) u = 1 - u;
        columns_[static_cast<size_t>(x - x0)] =
            std::clamp(static_cast<int>(sx0 + u * sw), static_cast<int>(sx0), lastX) * 4;
    }
    const uint32_t mr = color.r, mg = color.g, mb = color.b, ma = color.a;
    const bool plain = mr == 255 && mg == 255 && mb == 255 && ma == 255;
    for (int y = y0; y < y1; ++y) {
        float v = (static_cast<float>(y) + 0.5f - dst.y) / dst.h;
        if (flipY) v = 1 - v;
        int sy = std::clamp(static_cast<int>(sy0 + v * sh), static_cast<int>(sy0), lastY);
        const uint8_t* srow = static_cast<const uint8_t*>(from->pixels) +
                              static_cast<size_t>(sy) * static_cast<size_t>(from->pitch);
        uint8_t* drow = static_cast<uint8_t*>(direct_->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(direct_->pitch) +
                        static_cast<size_t>(x0) * 4;
        for (int i = 0; i < x1 - x0; ++i, drow += 4)
            BlendPixel(drow, srow + columns_[static_cast<size_t>(i)], mr, mg, mb, ma, plain);
    }
}

// A turned (or skewed) quad: each target pixel whose centre falls inside the parallelogram of
// corners 0, 1 and 3 is mapped back to the source.
void RenderBackend::BlitTurned(const Texture& t, const SDL_FRect& src, const SDL_FPoint (&c)[4],
                               SDL_Color color) {
    SDL_Surface* from = TextureAccess::Surface(t);
    if (!from || from->w <= 0 || from->h <= 0) return;
    SyncSdl();
    const float e1x = c[1].x - c[0].x, e1y = c[1].y - c[0].y; // along the source's x
    const float e2x = c[3].x - c[0].x, e2y = c[3].y - c[0].y; // along the source's y
    const float det = e1x * e2y - e1y * e2x;
    if (std::fabs(det) < 1e-6f) return;
    const float minX = std::min({c[0].x, c[1].x, c[3].x, c[1].x + e2x}),
                maxX = std::max({c[0].x, c[1].x, c[3].x, c[1].x + e2x});
    const float minY = std::min({c[0].y, c[1].y, c[3].y, c[1].y + e2y}),
                maxY = std::max({c[0].y, c[1].y, c[3].y, c[1].y + e2y});
    const int x0 = std::max(0, static_cast<int>(std::floor(minX))),
              x1 = std::min(direct_->w, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY))),
              y1 = std::min(direct_->h, static_cast<int>(std::ceil(maxY)));
    if (x0 >= x1 || y0 >= y1) return;
    const float sx0 = std::clamp(src.x, 0.0f, static_cast<float>(from->w)),
                sy0 = std::clamp(src.y, 0.0f, static_cast<float>(from->h));
    const float sw = std::min(src.w, static_cast<float>(from->w) - sx0),
                sh = std::min(src.h, static_cast<float>(from->h) - sy0);
    if (sw <= 0 || sh <= 0) return;
    const int lastX = static_cast<int>(std::ceil(sx0 + sw)) - 1,
              lastY = static_cast<int>(std::ceil(sy0 + sh)) - 1;
    const float dux = e2y / det, dvx = -e1y / det;
    const uint32_t mr = color.r, mg = color.g, mb = color.b, ma = color.a;
    const bool plain = mr == 255 && mg == 255 && mb == 255 && ma == 255;
    // Steps from x0 along a row for which a coordinate starting at `a` and moving `d` per
    // pixel stays in [0, 1); narrows [lo, hi).
    auto narrow = [](float a, float d, float& lo, float& hi) {
        if (d == 0) {
            if (a < 0 || a >= 1) hi = lo - 1;
            return;
        }
        float t0 = (0 - a) / d, t1 = (1 - a) / d;
        if (d < 0) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    };
    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f - c[0].y, px = static_cast<float>(x0) + 0.5f - c[0].x;
        const float ua = (px * e2y - py * e2x) / det;
        const float va = (py * e1x - px * e1y) / det;
        float lo = 0, hi = static_cast<float>(x1 - x0);
        narrow(ua, dux, lo, hi);
        narrow(va, dvx, lo, hi);
        if (hi <= lo) continue;
        // One pixel of slack on each side; the test below decides.
        const int first = std::max(0, static_cast<int>(std::floor(lo)) - 1);
        const int end = std::min(x1 - x0, static_cast<int>(std::ceil(hi)) + 1);
        float u = ua + dux * static_cast<float>(first), v = va + dvx * static_cast<float>(first);
        uint8_t* drow = static_cast<uint8_t*>(direct_->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(direct_->pitch) +
                        static_cast<size_t>(x0 + first) * 4;
        for (int i = first; i < end; ++i, drow += 4, u += dux, v += dvx) {
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            int sx = std::clamp(static_cast<int>(sx0 + u * sw), static_cast<int>(sx0), lastX);
            int sy = std::clamp(static_cast<int>(sy0 + v * sh), static_cast<int>(sy0), lastY);
            const uint8_t* sp = static_cast<const uint8_t*>(from->pixels) +
                                static_cast<size_t>(sy) * static_cast<size_t>(from->pitch) +
                                static_cast<size_t>(sx) * 4;
            BlendPixel(drow, sp, mr, mg, mb, ma, plain);
        }
    }
}

TTF_Font* RenderBackend::Font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    if (fontFailed_) return nullptr;
    if (!fontsStarted_) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("Text: the font library did not start: ") + TTF_GetError());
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

std::shared_ptr<Texture> RenderBackend::RenderText(std::string_view text, int pixelSize, int wrapWidth,
                                                   int align) {
    if (text.empty()) return nullptr;
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    textScratch_.assign(text);
    TTF_SetFontWrappedAlign(font, align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, textScratch_.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::max(0, wrapWidth)));
    auto t = TextureAccess::Adopt(s);
    if (t) t->Smooth(true);
    return t;
}

} // namespace Host::detail
