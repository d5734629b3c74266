#include "host/render/texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/resource_path.hpp"
#include "host/render/detail/sdl_backend.hpp"

namespace Host {
namespace {
constexpr int kMaxSide = 8192;

SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

void EnsureImageLoaders() {
    static const bool done = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)done;
}

SDL_Surface* Decode(SDL_RWops* rw) {
    EnsureImageLoaders();
    SDL_Surface* s = ToRgba(IMG_Load_RW(rw, 1));
    if (s && (s->w > kMaxSide || s->h > kMaxSide)) {
        SDL_FreeSurface(s);
        SDL_SetError("the image is larger than %d pixels on a side", kMaxSide);
        return nullptr;
    }
    return s;
}
} // namespace

namespace detail {
std::shared_ptr<Texture> TextureAccess::Adopt(SDL_Surface* surface) {
    surface = ToRgba(surface);
    if (!surface) return nullptr;
    return std::shared_ptr<Texture>(new Texture(surface));
}

void TextureAccess::Replace(Texture& t, SDL_Surface* surface) {
    if (t.surface_) SDL_FreeSurface(t.surface_);
    t.surface_ = surface;
    ++t.version_;
}
} // namespace detail

Texture::~Texture() {
    if (gpu_ && detail::RendererAlive(gpuGeneration_)) SDL_DestroyTexture(gpu_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::Create(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        Log::Error("Texture: size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is outside 1..8192");
        return nullptr;
    }
    return detail::TextureAccess::Adopt(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
}

std::shared_ptr<Texture> Texture::Load(std::string_view path) {
    Engine* e = Engine::Current();
    if (!e) {
        Log::Error("Texture: no engine to find '" + std::string(path) + "' in");
        return nullptr;
    }
    if (!AcceptResourcePath("Texture", path)) return nullptr;
    for (const char* ext : {".png", ".jpg"}) {
        std::string file = e->AssetPath(std::string(path) + ext);
        if (std::filesystem::is_regular_file(file)) return LoadFile(file);
    }
    Log::Error("Texture: no image '" + std::string(path) + "' (.png or .jpg) under " + e->AssetPath(""));
    return nullptr;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    SDL_Surface* s = rw ? Decode(rw) : nullptr;
    if (!s) {
        Log::Error("Texture: '" + file + "' could not be read: " + SDL_GetError());
        return nullptr;
    }
    return detail::TextureAccess::Adopt(s);
}

int Texture::Width() const {
    return surface_ ? surface_->w : 0;
}
int Texture::Height() const {
    return surface_ ? surface_->h : 0;
}

bool Texture::LoadImage(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? Decode(rw) : nullptr;
    if (!s) return false;
    detail::TextureAccess::Replace(*this, s);
    return true;
}

Color32 Texture::GetPixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) +
                      static_cast<size_t>(y) * static_cast<size_t>(surface_->pitch);
    const uint8_t* p = row + static_cast<size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]}; // RGBA32 is byte order R, G, B, A
}

} // namespace Host
