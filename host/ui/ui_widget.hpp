#pragma once
#include "host/core/component.hpp"
#include "host/core/math.hpp"
#include "host/core/ref.hpp"

namespace Host {

class UIRect;
namespace detail {
class RenderBackend;
}

// What a widget needs to draw itself: the target and the canvas-to-pixel mapping.
struct UIDrawContext {
    detail::RenderBackend* backend = nullptr;
    float scale = 1;          // pixels per canvas unit
    float canvasHeight = 720; // canvas units
    // Pixel rectangle (top-left origin) of a canvas box.
    void ToPixels(float x, float y, float w, float h, float& px, float& py, float& pw, float& ph) const {
        px = x * scale;
        py = (canvasHeight - (y + h)) * scale;
        pw = w * scale;
        ph = h * scale;
    }
};

// Base of the drawn UI elements. A widget needs a UIRect on its object (one is added when
// missing) and draws inside it, tinted by `color` and faded by the rect's alpha. With
// `raycastTarget` a touch on it stops there: buttons under it get nothing.
class UIWidget : public Component {
public:
    Host::Color color = Host::Color::White();
    bool raycastTarget = true;

    UIRect* Rect() const { return rect_.Get(); }
    virtual void DrawUI(const UIDrawContext& ctx, const UIRect& rect) = 0;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<UIRect> rect_;
};

} // namespace Host
