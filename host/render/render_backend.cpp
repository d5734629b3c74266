#include <algorithm>
#include <cmath>

#include "host/log.hpp"
#include "host/render/detail/sdl_backend.hpp"

namespace Host::detail {
namespace {
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr size_t kMaxBatchQuads = 2048;

std::vector<uint64_t>& AliveGenerations() {
    static std::vector<uint64_t> alive;
    return alive;
}

uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
} // namespace

bool RendererAlive(uint64_t generation) {
    const auto& a = AliveGenerations();
    return std::find(a.begin(), a.end(), generation) != a.end();
}

SDL_Color ToSdl(Color c, float alpha) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alpha)}; }

RenderBackend::RenderBackend(SDL_Renderer* renderer, uint64_t generation) : sdl_(renderer), generation_(generation) {
    AliveGenerations().push_back(generation);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    RefreshSize();
    verts_.reserve(kMaxBatchQuads * 4);
    indices_.reserve(kMaxBatchQuads * 6);
    white_ = Texture::Create(4, 4);
    SDL_Surface* s = TextureAccess::Surface(*white_);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
}

RenderBackend::~RenderBackend() {
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
    if (TTF_WasInit()) TTF_Quit();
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
        if (w == surface->w && h == surface->h && SDL_UpdateTexture(gpu, nullptr, surface->pixels, surface->pitch) == 0) {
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

void RenderBackend::Quad(const Texture& t, const SDL_FRect& src, const SDL_FPoint (&corners)[4], SDL_Color color) {
    if (color.a == 0) return;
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
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void RenderBackend::Quad(const Texture& t, const SDL_FRect& src, const SDL_FRect& dst, SDL_Color color) {
    const SDL_FPoint corners[4] = {
        {dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}};
    Quad(t, src, corners, color);
}

void RenderBackend::Flush() {
    if (!verts_.empty() && batchTexture_) {
        if (SDL_Texture* gpu = Upload(*batchTexture_))
            SDL_RenderGeometry(sdl_, gpu, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                               static_cast<int>(indices_.size()));
    }
    verts_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

TTF_Font* RenderBackend::Font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    if (fontFailed_) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Text: the font library did not start: ") + TTF_GetError());
        fontFailed_ = true;
        return nullptr;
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

std::shared_ptr<Texture> RenderBackend::RenderText(std::string_view text, int pixelSize, int wrapWidth, int align) {
    if (text.empty()) return nullptr;
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    textScratch_.assign(text);
    TTF_SetFontWrappedAlign(font, align == 1 ? TTF_WRAPPED_ALIGN_CENTER : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, textScratch_.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::max(0, wrapWidth)));
    auto t = TextureAccess::Adopt(s);
    if (t) t->Smooth(true);
    return t;
}

} // namespace Host::detail
