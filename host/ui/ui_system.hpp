#pragma once
#include <vector>

#include "host/core/engine.hpp"
#include "host/core/math.hpp"
#include "host/core/ref.hpp"
#include "host/ui/ui_rect.hpp"

namespace Host {

class UIRect;
class UIButton;
class Renderer;

// Lays out, draws and feeds touches to the UI. Layout runs at the start of each frame (for
// touches) and again when drawing (after the world). A touch lands on the topmost rectangle
// that catches touches; the first enabled, interactable button on that object or its parents
// gets it: a press when the touch begins, a release when it ends (or is cancelled), and a click
// when it ends over the same button.
class UISystem final : public Subsystem {
public:
    static constexpr float kReferenceHeight = 720;

    explicit UISystem(Engine& engine);
    int Order() const override { return 110; }
    void BeginFrame() override;
    void Render() override;

    // Pixels per canvas unit, and the canvas size in canvas units.
    float Scale() const { return scale_; }
    Vector2 CanvasSize() const { return {canvasWidth_, kReferenceHeight}; }
    // Lays out now (positions of rectangles after a change, without waiting for a frame).
    void Layout();
    // The rectangle a touch at this screen point (pixels, bottom-left origin) would land on.
    UIRect* HitTest(Vector2 screen);

    // Counts layout passes.
    uint64_t Pass() const { return pass_; }

    void Add(UIRect& r);
    void Remove(UIRect& r);

private:
    struct Parent {
        UIBox box;
        float alpha;
        Vector2 scale;
    };
    void Visit(UIRect& r, const Parent& parent);
    void VisitChildren(Transform& t, const Parent& parent);
    UIButton* ButtonFor(UIRect* hit) const;

    Engine& engine_;
    Renderer& renderer_;
    std::vector<UIRect*> rects_;
    std::vector<UIRect*> roots_;
    std::vector<UIRect*> order_; // draw order, bottom to top
    std::vector<Transform*> scratch_;
    struct Press {
        int finger;
        Ref<UIButton> button;
    };
    std::vector<Press> presses_;
    float scale_ = 1;
    float canvasWidth_ = 1280;
    uint64_t pass_ = 0;
};

} // namespace Host
