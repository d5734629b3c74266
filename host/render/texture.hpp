#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct SDL_Surface;
struct SDL_Texture;

namespace Host {

namespace detail {
struct TextureAccess;
struct PixelRuns;
} // namespace detail

// One pixel, 8 bits per channel.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color32&) const = default;
};

// An image in memory (RGBA, 8 bits per channel). The renderer uploads it when it is first drawn
// and again after its pixels change. Shared through std::shared_ptr.
class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A transparent texture; nullptr for a side outside 1..8192.
    static std::shared_ptr<Texture> Create(int width, int height);
    // An image under the asset root, by path without extension (".png", then ".jpg");
    // nullptr, with an error logged, when the path is refused (Host::AcceptResourcePath) or
    // the image is missing, unreadable or too large (as LoadImage).
    static std::shared_ptr<Texture> Load(std::string_view path);
    // A PNG or JPEG file by its full path, of at most 64 MiB; nullptr, with an error logged,
    // when unreadable or too large (as LoadImage).
    static std::shared_ptr<Texture> LoadFile(const std::string& file);

    int Width() const;
    int Height() const;
    // Replaces the pixels with an encoded PNG or JPEG image; the size becomes the image's.
    // False, with the texture unchanged, when the bytes are not such an image or its header
    // claims more than 8192 pixels on a side (refused before decoding).
    bool LoadImage(std::span<const uint8_t> bytes);
    // Pixel at (x, y) from the top-left corner; transparent outside the texture.
    Color32 GetPixel(int x, int y) const;
    // Smooth (linear) filtering when scaled; off for pixel art.
    bool Smooth() const { return smooth_; }
    void Smooth(bool on) {
        smooth_ = on;
        ++version_;
    }

private:
    friend struct detail::TextureAccess;
    explicit Texture(SDL_Surface* surface) : surface_(surface) {}

    SDL_Surface* surface_;
    uint64_t version_ = 1;
    bool smooth_ = false;
    // The renderer's copy: which renderer made it and from which version of the pixels.
    mutable SDL_Texture* gpu_ = nullptr;
    mutable uint64_t gpuGeneration_ = 0;
    mutable uint64_t gpuVersion_ = 0;
    // The software blitter's runs of its rows, and from which version of the pixels.
    mutable std::shared_ptr<const detail::PixelRuns> runs_;
    mutable uint64_t runsVersion_ = 0;
};

} // namespace Host
