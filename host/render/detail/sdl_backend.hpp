#pragma once
// Internal to host/: the SDL side of the renderer, shared by the drawing components, the UI
// and the overlay. Include it from .cpp files of host/ only, never from a public header.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/core/math.hpp"
#include "host/render/detail/blitter.hpp"
#include "host/render/texture.hpp"

namespace Host::detail {

struct TextureAccess {
    static SDL_Surface* Surface(const Texture& t) { return t.surface_; }
    // Takes ownership of `surface` (converted to RGBA when needed); nullptr when it is null.
    static std::shared_ptr<Texture> Adopt(SDL_Surface* surface);
    static void Replace(Texture& t, SDL_Surface* surface);
    // `surface` as RGBA (the same one when it already is; the old one freed otherwise).
    static SDL_Surface* ToRgba(SDL_Surface* surface);
    static SDL_Texture*& Gpu(const Texture& t) { return t.gpu_; }
    static uint64_t& GpuGeneration(const Texture& t) { return t.gpuGeneration_; }
    static uint64_t& GpuVersion(const Texture& t) { return t.gpuVersion_; }
    static uint64_t Version(const Texture& t) { return t.version_; }
    // The runs of its rows, found again after its pixels change; nullptr without pixels or for
    // a small image.
    static const PixelRuns* Runs(const Texture& t);
};

// Draws what the software blitters still hold of a texture before its pixels go.
void TextureLeaving(const Texture& t);

// True while the renderer of that generation exists (its textures may then be destroyed).
bool RendererAlive(uint64_t generation);

// How the main camera maps world units to target pixels (top-left origin, y down).
struct WorldView {
    float camX = 0, camY = 0, cosR = 1, sinR = 0, halfW = 1, halfH = 1, width = 1, height = 1;
    SDL_FPoint ToPixels(float x, float y) const {
        float dx = x - camX, dy = y - camY;
        float vx = dx * cosR + dy * sinR;
        float vy = -dx * sinR + dy * cosR;
        return {(vx / halfW + 1) * 0.5f * width, (1 - vy / halfH) * 0.5f * height};
    }
    float PixelsPerUnit() const { return height / (2 * halfH); }
};

SDL_Color ToSdl(Color c, float alpha = 1);

// One render target (a window's renderer or an off-screen software surface) with a batch of
// textured quads, the fonts and the white texture used for plain colour.
class RenderBackend {
public:
    // `direct`: an RGBA surface (the off-screen target, or the frame of a window whose renderer
    // is not accelerated) that the host's blitter draws into; quads are then queued and drawn by
    // Finish, which beats SDL's software renderer by far.
    RenderBackend(SDL_Renderer* renderer, uint64_t generation, SDL_Surface* direct = nullptr);
    ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    SDL_Renderer* Sdl() const { return sdl_; }
    uint64_t Generation() const { return generation_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void RefreshSize();
    // Draws into `surface` (RGBA) from now on; nullptr draws through the renderer.
    void Direct(SDL_Surface* surface) {
        blitter_.Drop();
        direct_ = surface;
    }

    // The renderer's copy of a texture, made or refreshed on demand; nullptr when it fails.
    SDL_Texture* Upload(const Texture& t);
    // Queues one textured quad. `src` is in texture pixels; `corners` are the target pixels of
    // the source's top-left, top-right, bottom-right and bottom-left corners.
    void Quad(const Texture& t, const SDL_FRect& src, const SDL_FPoint (&corners)[4], SDL_Color color);
    // Axis-aligned quad in target pixels.
    void Quad(const Texture& t, const SDL_FRect& src, const SDL_FRect& dst, SDL_Color color);
    void Flush();
    void Clear(SDL_Color color);
    // Completes the frame in the target: the software blitter draws what it has queued, and
    // copies the whole frame to `copy` when given.
    void Finish(const Blitter::Copy* copy = nullptr);

    // A font of the given pixel height; nullptr when the font cannot be opened.
    TTF_Font* Font(int pixelSize);
    // Renders text in white (tinted when drawn). Newlines break lines; with `wrapWidth` > 0
    // long lines wrap at that many pixels; lines are aligned left (0), centred (1) or right (2).
    // nullptr for empty text or when no font opens.
    std::shared_ptr<Texture> RenderText(std::string_view text, int pixelSize, int wrapWidth, int align = 0);
    // Renders into `into`'s pixels instead of a new texture (false, `into` untouched, when
    // nothing could be rendered).
    bool RenderTextInto(Texture& into, std::string_view text, int pixelSize, int wrapWidth, int align = 0);
    const Texture& White() const { return *white_; }

private:
    friend void TextureLeaving(const Texture& t);
    void Blit(const Texture& t, const SDL_FRect& src, const SDL_FRect& dst, bool flipX, bool flipY,
              SDL_Color color);
    void BlitTurned(const Texture& t, const SDL_FRect& src, const SDL_FPoint (&corners)[4], SDL_Color color);
    void SyncSdl();
    PixelRows Target() const;

    SDL_Renderer* sdl_;
    uint64_t generation_;
    SDL_Surface* direct_ = nullptr;
    bool sdlPending_ = false; // SDL has queued drawing not yet in the surface
    Blitter blitter_;
    int width_ = 0, height_ = 0;
    const Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::unordered_map<int, TTF_Font*> fonts_;
    SDL_Surface* TextSurface(std::string_view text, int pixelSize, int wrapWidth, int align);
    std::string textScratch_;
    std::shared_ptr<Texture> white_;
    bool fontFailed_ = false;
    bool fontsStarted_ = false;
};

// A rendered string kept while its text and size stay the same, so steady text costs no
// allocation per frame.
struct CachedText {
    std::string text;
    int pixelSize = 0, wrapWidth = 0, align = 0;
    std::shared_ptr<Texture> texture;

    const Texture* Get(RenderBackend& b, std::string_view t, int px, int wrap, int al) {
        if (texture && t == text && px == pixelSize && wrap == wrapWidth && al == align) return texture.get();
        if (!texture && t == text && px == pixelSize && wrap == wrapWidth && al == align && t.empty())
            return nullptr;
        text.assign(t);
        pixelSize = px;
        wrapWidth = wrap;
        align = al;
        // A label whose text changes (a clock, a score) keeps its texture when nobody else
        // holds it: new pixels, no new texture.
        if (texture && texture.use_count() == 1 && b.RenderTextInto(*texture, t, px, wrap, al)) return texture.get();
        texture = b.RenderText(t, px, wrap, al);
        return texture.get();
    }
};

} // namespace Host::detail
