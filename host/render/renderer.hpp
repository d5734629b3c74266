#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/core/engine.hpp"
#include "host/render/texture.hpp"

namespace Host {

class Camera;
namespace detail {
class RenderBackend;
struct WorldView;
} // namespace detail

// A component drawn in the world pass, sorted by sorting layer, order in layer, depth (farther
// first) and creation order. Drawables add themselves to the renderer while enabled.
class WorldDrawable {
public:
    virtual ~WorldDrawable() = default;
    virtual int SortingLayerIndex() const = 0;
    virtual int SortingOrderInLayer() const = 0;
    virtual float SortingDepth() const = 0;
    virtual uint64_t SortingSeq() const = 0;
    virtual void Draw(detail::RenderBackend& backend, const detail::WorldView& view) = 0;
};

// Draws every frame into a window (1280x720, resizable) or, without one, into an off-screen
// software surface of the same size, so headless runs and tests see the same frames.
// Order of a frame: the world as the main camera sees it, then the UI (UISystem), then the
// overlay hooks, then Present.
class Renderer final : public Subsystem {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    explicit Renderer(Engine& engine);
    ~Renderer() override;
    int Order() const override { return 100; }
    void Render() override;
    void Present() override;
    void Shutdown() override;

    // Replaces the off-screen surface with a resizable window. False (staying off-screen)
    // when no window or renderer can be made.
    bool OpenWindow(const std::string& title, int width, int height);
    bool HasWindow() const;
    // Size of the render target in pixels.
    int PixelWidth() const;
    int PixelHeight() const;
    // Frames drawn so far.
    uint64_t FramesDrawn() const;

    // With a window, keeps a copy of each frame before it is shown, for SaveScreenshot.
    void KeepLastFrame(bool on);
    // Off: frames are laid out but no pixel is drawn (a headless run that keeps no picture).
    void Drawing(bool on);
    bool Drawing() const;
    // Writes the last drawn frame as a PNG; false (with an error logged) when there is no frame yet
    // or the file cannot be written.
    bool SaveScreenshot(const std::string& path);
    // A pixel of the last drawn frame, from the top-left corner; transparent outside.
    Color32 PixelAt(int x, int y) const;

    // The first enabled camera on an active object tagged "MainCamera"; nullptr when none.
    Camera* MainCamera() const;

    // Registration of drawing components and cameras (host-internal).
    void Add(WorldDrawable& d);
    void Remove(WorldDrawable& d);
    void Add(Camera& c);
    void Remove(Camera& c);
    // The current target; nullptr after shutdown.
    detail::RenderBackend* Backend();
    // True between the start of Render and the end of Present: immediate drawing is allowed.
    bool InFrame() const;

private:
    struct Impl;
    bool MakeOffscreen();
    // The frame and streaming texture of a window whose renderer is not accelerated, at the
    // renderer's size; false (drawing through the renderer) when they cannot be made.
    bool MakeSoftwareFrame();
    void ReleaseTarget();
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
};

} // namespace Host
