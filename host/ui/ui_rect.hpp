#pragma once
#include <vector>

#include "host/core/component.hpp"
#include "host/core/math.hpp"

namespace Host {

class UIWidget;
class UIButton;

// A rectangle in canvas units (bottom-left origin, y up).
struct UIBox {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vector2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// The anchored rectangle of a UI object. Its anchors pick a point (or, when they differ, a span)
// of the parent's rectangle; `size` is the size beyond that span, `pivot` the point of the
// rectangle that sits at the anchor reference point plus the object's local position. Local
// scale scales the rectangle about its pivot, and its children with it. UI objects under no
// UI parent lie on the canvas: 720 units high and as wide as the screen's aspect, whatever the
// window's size. `alpha` fades the rectangle's widgets and its children. `depth` orders
// siblings (higher on top); equal depths keep the order of the hierarchy, later on top.
class UIRect final : public Component {
public:
    // A rect carries an image and a label at most, mostly: room for them from the start, so an
    // object switched on for the first time in play (a fade, a popup) does not allocate.
    UIRect() { widgets_.reserve(2); }
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 size{100, 100};
    int depth = 0;
    float alpha = 1;

    // Where the last UI pass laid it out, in canvas units.
    const UIBox& Box() const { return box_; }
    // Alpha with the parents' alphas multiplied in.
    float EffectiveAlpha() const { return effectiveAlpha_; }
    // Local scale with the parents' scales multiplied in.
    Vector2 EffectiveScale() const { return effectiveScale_; }
    // Laid out in the last UI pass (active and under an active UI root).
    bool LaidOut() const;

    const std::vector<UIWidget*>& Widgets() const { return widgets_; }
    UIButton* Button() const { return button_; }
    // A touch can land on it: it has a button, or a widget that catches touches.
    bool CatchesTouches() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    friend class UIWidget;
    friend class UIButton;
    UIBox box_;
    float effectiveAlpha_ = 1;
    Vector2 effectiveScale_{1, 1};
    uint64_t laidOutPass_ = 0;
    std::vector<UIWidget*> widgets_; // enabled widgets of this object
    size_t widgetsCreated_ = 0; // widgets ever created on it: the room widgets_ keeps
    UIButton* button_ = nullptr;     // the enabled button of this object
};

} // namespace Host
