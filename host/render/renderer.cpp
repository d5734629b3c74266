/*
 * Draws the world pass of each frame into one current target and shows or stores the result.
 * Render clears the target, copies the sort keys of the registered drawables into a list, sorts it
 * and has each draw through the backend; Present then finishes the frame and closes the span in
 * which InFrame is true. The target is an off-screen surface at first, and OpenWindow swaps it for
 * a window, drawn by its own renderer or, when that has no graphics card, through a surface and a
 * streaming texture. PixelAt and SaveScreenshot read whichever copy of the frame that target
 * leaves behind.
 */
#include "host/render/renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cctype>
#include <filesystem>

#include "host/core/log.hpp"
#include "host/render/camera.hpp"
#include "host/render/detail/blitter.hpp"
#include "host/render/detail/sdl_backend.hpp"
#include "host/render/sorting_layers.hpp"

namespace Host {
namespace {
// Numbers start at 1 and are not reused within the process, so a backend made for a new target can
// be told from the one it replaces. The counter has no lock.
uint64_t NextGeneration() {
    static uint64_t next = 1;
    return next++;
}

#if defined(_WIN32)
// OpenGL entry points use the stdcall convention on Windows; on 32-bit builds a pointer called
// with another convention would corrupt the stack.
#define TORVIK_GL_API __stdcall
#else
#define TORVIK_GL_API
#endif

// True when the window's renderer has no graphics card behind it: SDL's software renderer, or
// OpenGL on a software rasteriser (llvmpipe and the like). Such a renderer is far slower at
// many small textured draws than the host's own blitter.
bool Unaccelerated(const SDL_RendererInfo& info) {
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    const std::string name = info.name ? info.name : "";
    if (name == "software") return true;
    // Covers "opengl" as well as the "opengles" names. Renderers on another API are taken as
    // accelerated unless a check above caught them.
    if (!name.starts_with("opengl")) return false;
    using GetString = const unsigned char*(TORVIK_GL_API*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    // The lookup and the query need a current OpenGL context, which SDL's renderer made when it
    // was created. If either gives nothing, the answer is "accelerated", so the window keeps
    // drawing through its own renderer.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = get ? get(kGlRenderer) : nullptr;
    if (!text) return false;
    std::string gl(reinterpret_cast<const char*>(text));
    // Driver strings differ in case, so both sides of the search are lower case.
    std::transform(gl.begin(), gl.end(), gl.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software"})
        if (gl.find(soft) != std::string::npos) return true;
    return false;
}

// Byte of each channel in memory for a 32-bit packed format; -1 for none.
struct ByteOrder {
    int r = -1, g = -1, b = -1;
};
ByteOrder ByteOrderOf(Uint32 format) {
    int bpp = 0;
    Uint32 masks[4] = {};
    // A format that is not 32 bits wide leaves every channel at -1, which CopyKind turns into "not
    // at all".
    if (!SDL_PixelFormatEnumToMasks(format, &bpp, &masks[0], &masks[1], &masks[2], &masks[3]) || bpp != 32)
        return {};
    auto byteOf = [](Uint32 mask) {
        int shift = 0;
        switch (mask) {
        case 0x000000FFu: shift = 0; break;
        case 0x0000FF00u: shift = 1; break;
        case 0x00FF0000u: shift = 2; break;
        case 0xFF000000u: shift = 3; break;
        default: return -1;
        }
        // A mask names bits of the packed number, and its place in memory depends on the machine.
        // 0x00FF0000 is byte 2 on a little-endian machine and byte 3 - 2 = 1 on a big-endian one.
        return SDL_BYTEORDER == SDL_LIL_ENDIAN ? shift : 3 - shift;
    };
    return {byteOf(masks[0]), byteOf(masks[1]), byteOf(masks[2])};
}
// Whether the host's RGBA rows go into `format` as they are (0), with red and blue swapped
// (1), or not at all (-1).
int CopyKind(Uint32 format) {
    // Green sits at byte 1 in both accepted orders, so it is tested first. On a little-endian
    // machine ARGB8888 has red at 2, green at 1 and blue at 0, which gives 1; RGBA32 has 0, 1, 2
    // and gives 0.
    ByteOrder o = ByteOrderOf(format);
    if (o.g != 1) return -1;
    if (o.r == 0 && o.b == 2) return 0;
    if (o.r == 2 && o.b == 0) return 1;
    return -1;
}
} // namespace

// The set pointers tell the kind of target. Off-screen has `surface` and `sdl` but no `window`; an
// accelerated window has `window` and `sdl` only; a software window has all of these and `stream`.
// After shutdown all are null, and so is `backend`.
struct Renderer::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_Surface* surface = nullptr; // the off-screen target, or a software window's frame
    // A window whose renderer is not accelerated: the frame is drawn into `surface` and shown
    // through this one streaming texture.
    SDL_Texture* stream = nullptr;
    // Set with `stream`: its pixel format holds blue where the surface's RGBA rows hold red.
    bool swapRedBlue = false;
    std::unique_ptr<detail::RenderBackend> backend;
    // True only when OpenWindow itself started SDL's video subsystem, so that ReleaseTarget does
    // not stop one that was already running.
    bool videoStarted = false;
    bool shutDown = false;
    bool inFrame = false;
    bool keepLastFrame = false;
    bool drawing = true;
    std::vector<uint8_t> lastFrame; // RGBA rows of the last window frame
    int lastWidth = 0, lastHeight = 0;
    uint64_t framesDrawn = 0;

    std::vector<WorldDrawable*> drawables;
    std::vector<Camera*> cameras;
    // The sort keys are copied once per frame, so the comparisons make no virtual calls and the
    // keys cannot change during the sort.
    struct Item {
        int layer;
        int order;
        float depth;
        uint64_t seq;
        WorldDrawable* drawable;
    };
    std::vector<Item> items;
};

Renderer::Renderer(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    std::string layers = engine.AssetPath("sorting_layers.json");
    // Without the file the built-in layers stay. The list belongs to the whole process, not to
    // this renderer.
    if (std::filesystem::is_regular_file(layers)) SortingLayers::LoadFromFile(layers);
    impl_->drawables.reserve(256);
    impl_->items.reserve(256);
    MakeOffscreen();
}

Renderer::~Renderer() {
    ReleaseTarget();
}

bool Renderer::MakeOffscreen() {
    impl_->surface =
        SDL_CreateRGBSurfaceWithFormat(0, kDefaultWidth, kDefaultHeight, 32, SDL_PIXELFORMAT_RGBA32);
    // The software renderer draws straight into the surface's pixels, so the surface has to
    // outlive it.
    if (impl_->surface) impl_->sdl = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->sdl) {
        // The error text is read before the surface is freed, since later SDL calls may replace
        // it. On this path no backend is made, and Render and Present return at once.
        Log::Error(std::string("Renderer: the off-screen surface could not be made: ") + SDL_GetError());
        if (impl_->surface) SDL_FreeSurface(impl_->surface);
        impl_->surface = nullptr;
        return false;
    }
    impl_->backend = std::make_unique<detail::RenderBackend>(impl_->sdl, NextGeneration(), impl_->surface);
    return true;
}

void Renderer::ReleaseTarget() {
    // The order follows ownership: the backend uses the renderer and the surface, the texture
    // belongs to the renderer, and the renderer draws to the window or surface. The video
    // subsystem stops last, after its window is gone. Each pointer is cleared, so the destructor
    // finds nothing left to free after Shutdown.
    impl_->backend.reset();
    if (impl_->stream) SDL_DestroyTexture(impl_->stream);
    impl_->stream = nullptr;
    if (impl_->sdl) SDL_DestroyRenderer(impl_->sdl);
    impl_->sdl = nullptr;
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    impl_->window = nullptr;
    if (impl_->surface) SDL_FreeSurface(impl_->surface);
    impl_->surface = nullptr;
    if (impl_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    impl_->videoStarted = false;
}

bool Renderer::OpenWindow(const std::string& title, int width, int height) {
    if (impl_->shutDown) return false;
    // A second call keeps the open window and ignores the new title and size.
    if (impl_->window) return true;
    bool startedHere = false;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Warning(std::string("Renderer: no video device: ") + SDL_GetError());
            return false;
        }
        startedHere = true;
    }
    // On X11 a window drawn in software reaches the screen through shared memory; SDL would
    // otherwise push it through an OpenGL texture, which on a software rasteriser costs more
    // than the drawing. (A value in the environment still decides.)
    const std::string video = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (video == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The new window and renderer are held in locals until both exist, so a failure leaves the
    // off-screen target in use.
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* sdl = nullptr;
    if (window) {
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo first{};
        // OpenGL on a software rasteriser only adds a texture upload and a textured quad to
        // what the host draws anyway: SDL's software renderer shows the frame for less.
        if (sdl && video == "x11" && SDL_GetRendererInfo(sdl, &first) == 0 && !(first.flags & SDL_RENDERER_SOFTWARE) &&
            Unaccelerated(first)) {
            SDL_DestroyRenderer(sdl);
            sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            // The replacement could not be made, so the accelerated kind is asked for again rather
            // than giving up the window.
            if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        }
        if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl) {
        Log::Warning(std::string("Renderer: the window could not be opened: ") + SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        if (startedHere) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl, &info);
    const bool software = Unaccelerated(info);
    // The old target goes only now that the new one is complete. `videoStarted` must be set after
    // this call, because ReleaseTarget would otherwise stop the subsystem the new window runs on.
    ReleaseTarget();
    impl_->window = window;
    impl_->sdl = sdl;
    impl_->videoStarted = startedHere;
    impl_->backend = std::make_unique<detail::RenderBackend>(sdl, NextGeneration());
    // Failure here is not fatal: `stream` stays null and the frame is drawn through the window's
    // renderer.
    if (software && !MakeSoftwareFrame())
        Log::Warning(std::string("Renderer: no streaming frame, drawing through the renderer: ") + SDL_GetError());
    Log::Info("Window opened: " + std::to_string(impl_->backend->Width()) + "x" +
              std::to_string(impl_->backend->Height()) + " (video " + SDL_GetCurrentVideoDriver() +
              ", renderer " + (info.name ? info.name : "?") +
              (impl_->stream ? ", not accelerated: drawn by the host into one streaming texture" : "") + ")");
    return true;
}

bool Renderer::MakeSoftwareFrame() {
    auto& im = *impl_;
    detail::RenderBackend& b = *im.backend;
    const int w = b.Width(), h = b.Height();
    // Render calls this every frame while there is a stream, so an unchanged size must cost
    // nothing.
    if (im.surface && im.surface->w == w && im.surface->h == h && im.stream) return true;
    // The backend lets go of the old surface before it is freed. If the new one cannot be made, it
    // stays without a surface and draws through the renderer.
    b.Direct(nullptr);
    if (im.stream) SDL_DestroyTexture(im.stream);
    im.stream = nullptr;
    if (im.surface) SDL_FreeSurface(im.surface);
    im.surface = nullptr;
    // The window's own order first, so that showing the frame needs no conversion by SDL.
    Uint32 format = SDL_GetWindowPixelFormat(im.window);
    if (CopyKind(format) < 0) format = SDL_PIXELFORMAT_RGBA32;
    im.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (im.surface) im.stream = SDL_CreateTexture(im.sdl, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    // The renderer may refuse the window's own format, so the plain RGBA order gets a second try;
    // it needs no swap of red and blue.
    if (!im.stream && im.surface && format != SDL_PIXELFORMAT_RGBA32) {
        format = SDL_PIXELFORMAT_RGBA32;
        im.stream = SDL_CreateTexture(im.sdl, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    }
    if (!im.stream) {
        if (im.surface) SDL_FreeSurface(im.surface);
        im.surface = nullptr;
        return false;
    }
    SDL_SetTextureBlendMode(im.stream, SDL_BLENDMODE_NONE); // the frame replaces what was shown
    im.swapRedBlue = CopyKind(format) == 1;
    b.Direct(im.surface);
    return true;
}

bool Renderer::HasWindow() const {
    return impl_->window != nullptr;
}
int Renderer::PixelWidth() const {
    // With no backend the default size is reported, so layout code still gets a usable width and
    // height, never zero.
    return impl_->backend ? impl_->backend->Width() : kDefaultWidth;
}
int Renderer::PixelHeight() const {
    return impl_->backend ? impl_->backend->Height() : kDefaultHeight;
}
uint64_t Renderer::FramesDrawn() const {
    return impl_->framesDrawn;
}
void Renderer::KeepLastFrame(bool on) {
    impl_->keepLastFrame = on;
}
void Renderer::Drawing(bool on) {
    impl_->drawing = on;
}
bool Renderer::Drawing() const {
    return impl_->drawing;
}
detail::RenderBackend* Renderer::Backend() {
    return impl_->backend.get();
}
bool Renderer::InFrame() const {
    return impl_->inFrame && impl_->backend;
}

void Renderer::Add(WorldDrawable& d) {
    // Adding twice has no effect; a second entry would be drawn twice in a frame.
    if (std::find(impl_->drawables.begin(), impl_->drawables.end(), &d) == impl_->drawables.end())
        impl_->drawables.push_back(&d);
}
void Renderer::Remove(WorldDrawable& d) {
    auto& v = impl_->drawables;
    v.erase(std::remove(v.begin(), v.end(), &d), v.end());
}
void Renderer::Add(Camera& c) {
    if (std::find(impl_->cameras.begin(), impl_->cameras.end(), &c) == impl_->cameras.end())
        impl_->cameras.push_back(&c);
}
void Renderer::Remove(Camera& c) {
    auto& v = impl_->cameras;
    v.erase(std::remove(v.begin(), v.end(), &c), v.end());
}

Camera* Renderer::MainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : impl_->cameras) {
        if (!c->IsActiveAndEnabled() || !c->GameObject().CompareTag("MainCamera")) continue;
        // The earliest created camera wins, not the first registered, so disabling and enabling a
        // camera does not change the choice between two that match.
        if (!best || c->GameObject().CreationSeq() < best->GameObject().CreationSeq()) best = c;
    }
    return best;
}

void Renderer::Render() {
    auto& im = *impl_;
    // With drawing off, nothing is cleared or counted and the frame is not opened, so InFrame
    // stays false.
    if (!im.backend || !im.drawing) return;
    detail::RenderBackend& b = *im.backend;
    // The size is refreshed first because MakeSoftwareFrame compares its surface with it, and the
    // view below is built from it.
    b.RefreshSize();
    // A resized software window gets a frame of its new size (the only time it allocates).
    if (im.stream && !MakeSoftwareFrame()) {
        Log::Warning(std::string("Renderer: no streaming frame, drawing through the renderer: ") + SDL_GetError());
    }
    im.inFrame = true;
    Camera* cam = MainCamera();
    SDL_Color bg = detail::ToSdl(cam ? cam->backgroundColor : Color::Black());
    // The background is made opaque whatever alpha the camera's colour has.
    bg.a = 255;
    b.Clear(bg);
    // Without a camera, or with a size of zero or less, the frame is just the background; it still
    // counts as drawn.
    if (cam && cam->orthographicSize > 0) {
        detail::WorldView view;
        Vector3 p = cam->Transform().Position();
        float r = cam->Transform().Rotation() * Mathf::Deg2Rad;
        view.camX = p.x;
        view.camY = p.y;
        view.cosR = std::cos(r);
        view.sinR = std::sin(r);
        view.halfH = cam->orthographicSize;
        view.width = static_cast<float>(b.Width());
        view.height = static_cast<float>(b.Height());
        // orthographicSize is half the visible height, and the width follows the target's shape:
        // size 5 at 1280x720 gives 5 * 1280 / 720, about 8.89 units to each side.
        view.halfW = view.halfH * view.width / view.height;
        im.items.clear();
        for (WorldDrawable* d : im.drawables)
            im.items.push_back(
                {d->SortingLayerIndex(), d->SortingOrderInLayer(), d->SortingDepth(), d->SortingSeq(), d});
        // std::sort does not keep equal items in order, so the creation number settles ties;
        // without it overlapping drawables could change places between frames.
        std::sort(im.items.begin(), im.items.end(), [](const Impl::Item& a, const Impl::Item& c) {
            if (a.layer != c.layer) return a.layer < c.layer;
            if (a.order != c.order) return a.order < c.order;
            if (a.depth != c.depth) return a.depth > c.depth; // farther from the camera first
            return a.seq < c.seq;
        });
        for (auto& it : im.items)
            it.drawable->Draw(b, view);
        b.Flush();
    }
    ++im.framesDrawn;
}

void Renderer::Present() {
    auto& im = *impl_;
    if (!im.backend || !im.drawing) return;
    detail::RenderBackend& b = *im.backend;
    b.Flush();
    if (im.stream) {
        // The whole frame goes up once, each band as soon as it is drawn, and is shown with one copy.
        void* pixels = nullptr;
        int pitch = 0;
        // The lock gives memory to write, not the old picture, so the whole frame has to be
        // written. Rows are `pitch` bytes apart, which may be more than width * 4.
        if (SDL_LockTexture(im.stream, nullptr, &pixels, &pitch) == 0) {
            const detail::Blitter::Copy copy{static_cast<uint8_t*>(pixels), pitch, im.swapRedBlue};
            b.Finish(&copy);
            SDL_UnlockTexture(im.stream);
        } else {
            // The frame is still finished without a lock; the texture then shows what it held
            // before.
            b.Finish();
        }
        SDL_RenderCopy(b.Sdl(), im.stream, nullptr, nullptr);
        SDL_RenderPresent(b.Sdl());
    } else if (im.window) {
        b.Finish();
        // The pixels are read before SDL_RenderPresent, after which the back buffer's contents are
        // undefined. A 1280x720 frame takes 1280 * 720 * 4 = 3,686,400 bytes. A failed read sets
        // the size to 0, which PixelAt and SaveScreenshot treat as no frame.
        if (im.keepLastFrame) {
            im.lastWidth = b.Width();
            im.lastHeight = b.Height();
            im.lastFrame.resize(static_cast<size_t>(im.lastWidth) * static_cast<size_t>(im.lastHeight) * 4);
            if (SDL_RenderReadPixels(b.Sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, im.lastFrame.data(),
                                     im.lastWidth * 4) != 0)
                im.lastWidth = im.lastHeight = 0;
        }
        SDL_RenderPresent(b.Sdl());
    } else {
        b.Finish();
        SDL_RenderFlush(b.Sdl()); // the surface now holds the frame
    }
    im.inFrame = false;
}

void Renderer::Shutdown() {
    // Set for good, so that a late OpenWindow cannot make a target again.
    impl_->shutDown = true;
    ReleaseTarget();
}

Color32 Renderer::PixelAt(int x, int y) const {
    const auto& im = *impl_;
    const uint8_t* base = nullptr;
    int w = 0, h = 0, pitch = 0;
    // The surface comes first because a software window has one too; only an accelerated window
    // needs the kept copy.
    if (im.surface) {
        base = static_cast<const uint8_t*>(im.surface->pixels);
        w = im.surface->w;
        h = im.surface->h;
        pitch = im.surface->pitch;
    } else if (im.window) {
        base = im.lastFrame.data();
        w = im.lastWidth;
        h = im.lastHeight;
        pitch = w * 4;
    }
    if (!base || x < 0 || y < 0 || x >= w || y >= h) return {};
    const uint8_t* p =
        base + static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool Renderer::SaveScreenshot(const std::string& path) {
    auto& im = *impl_;
    if (im.framesDrawn == 0) {
        Log::Error("Screenshot not written to '" + path + "': no frame has been drawn");
        return false;
    }
    SDL_Surface* shot = nullptr;
    bool borrowed = false;
    if (im.window && !im.surface) {
        if (im.lastWidth <= 0 || im.lastHeight <= 0) {
            Log::Error("Screenshot not written to '" + path + "': the window's frames were not kept");
            return false;
        }
        // This surface only points into `lastFrame`, which must not be resized until the PNG is
        // written. Freeing it leaves those pixels alone.
        shot = SDL_CreateRGBSurfaceWithFormatFrom(im.lastFrame.data(), im.lastWidth, im.lastHeight, 32,
                                                  im.lastWidth * 4, SDL_PIXELFORMAT_RGBA32);
    } else {
        shot = im.surface;
        // The target's own surface is lent to the PNG writer and must not be freed below.
        borrowed = true;
    }
    bool ok = shot && IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok)
        Log::Error("Screenshot not written to '" + path + "': " + SDL_GetError());
    else
        Log::Info("Screenshot written to " + path);
    if (shot && !borrowed) SDL_FreeSurface(shot);
    return ok;
}

} // namespace Host
