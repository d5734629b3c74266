#include "host/render/texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/core/resource_path.hpp"
#include "host/render/detail/sdl_backend.hpp"
#include "host/render/image_size.hpp"

namespace Host {
namespace {
constexpr int kMaxSide = 8192;
// An image file is read whole before its header is checked; none of ours comes near this.
constexpr uintmax_t kMaxFileBytes = 64u << 20;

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

bool IsPng(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
}

// Decodes a PNG or JPEG once its header's size is within the limit: a decoder allocates for
// the size a header claims before it reads the pixels, so a small file claiming a huge size
// is refused here, unread. Other formats are refused, as their size is not read this cheaply;
// the decoder is told which format was checked, so it cannot take the bytes for another.
SDL_Surface* Decode(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        error = "no image data";
        return nullptr;
    }
    auto size = PeekImageSize(bytes);
    if (!size) {
        error = "not a PNG or JPEG image";
        return nullptr;
    }
    if (error = ImageSizeProblem(*size, kMaxSide); !error.empty()) return nullptr;
    EnsureImageLoaders();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? ToRgba(IMG_LoadTyped_RW(rw, 1, IsPng(bytes) ? "PNG" : "JPG")) : nullptr;
    if (!s) error = SDL_GetError();
    return s;
}

std::optional<std::vector<uint8_t>> ReadImageFile(const std::string& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return std::nullopt;
    }
    uintmax_t length = std::filesystem::file_size(file, ec);
    if (ec || length > kMaxFileBytes) {
        error = ec ? ec.message() : "the file is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read the file";
        return std::nullopt;
    }
    return bytes;
}
} // namespace

namespace detail {
std::shared_ptr<Texture> TextureAccess::Adopt(SDL_Surface* surface) {
    surface = ToRgba(surface);
    if (!surface) return nullptr;
    return std::shared_ptr<Texture>(new Texture(surface));
}

SDL_Surface* TextureAccess::ToRgba(SDL_Surface* surface) { return Host::ToRgba(surface); }

void TextureAccess::Replace(Texture& t, SDL_Surface* surface) {
    TextureLeaving(t);
    if (t.surface_) SDL_FreeSurface(t.surface_);
    t.surface_ = surface;
    ++t.version_;
}
} // namespace detail

Texture::~Texture() {
    detail::TextureLeaving(*this);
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
    std::string error;
    auto bytes = ReadImageFile(file, error);
    SDL_Surface* s = bytes ? Decode(*bytes, error) : nullptr;
    if (!s) {
        Log::Error("Texture: '" + file + "' could not be read: " + error);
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
    std::string error; // the caller tells its own story of a failure
    SDL_Surface* s = Decode(bytes, error);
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
