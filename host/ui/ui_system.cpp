/*
 * Lays out the UI rectangles, draws them and sends touches to buttons. Layout walks down from the
 * root rects and lists the ones it visits in `order_`, parents before children. Render draws that
 * list forwards and HitTest searches it backwards, so what is drawn on top is hit first.
 * BeginFrame lays out again before it reads the touches, then ties each finger to the button it
 * pressed until the touch ends. Hit tests depend on the scale and boxes of the latest Layout.
 */
#include "host/ui/ui_system.hpp"

#include <algorithm>

#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/input/input.hpp"
#include "host/render/detail/sdl_backend.hpp"
#include "host/render/renderer.hpp"
#include "host/ui/ui_button.hpp"
#include "host/ui/ui_widget.hpp"

namespace Host {
namespace {
// A disabled rect counts as none, so layout treats its object like a plain one.
UIRect* RectOf(const GameObject& o) {
    UIRect* r = o.GetComponent<UIRect>();
    return r && r->IsActiveAndEnabled() ? r : nullptr;
}

// A disabled parent rect counts here too, so a rect under one never becomes a root; it is laid out
// only when a root further up reaches it.
bool UnderUIParent(const UIRect& r) {
    for (const Transform* t = r.Transform().Parent(); t; t = t->Parent())
        if (t->GameObject().GetComponent<UIRect>()) return true;
    return false;
}

} // namespace

UISystem::UISystem(Engine& engine) : engine_(engine), renderer_(engine.Service<Renderer>()) {
    rects_.reserve(128);
    roots_.reserve(32);
    order_.reserve(128);
    scratch_.reserve(128);
    presses_.reserve(Input::kMaxTouches);
}

void UISystem::Add(UIRect& r) {
    if (std::find(rects_.begin(), rects_.end(), &r) == rects_.end()) rects_.push_back(&r);
}

// The lists hold raw pointers, so a disabled rect has to leave all three, not just the registry.
void UISystem::Remove(UIRect& r) {
    rects_.erase(std::remove(rects_.begin(), rects_.end(), &r), rects_.end());
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &r), roots_.end());
    order_.erase(std::remove(order_.begin(), order_.end(), &r), order_.end());
}

void UISystem::Layout() {
    ++pass_;
    const float pw = static_cast<float>(renderer_.PixelWidth()),
                ph = static_cast<float>(renderer_.PixelHeight());
    // Height alone sets the scale: on the 720-unit canvas, 1920 by 1440 pixels give scale 2 and a
    // width of 960.
    scale_ = ph / kReferenceHeight;
    canvasWidth_ = pw / scale_;
    roots_.clear();
    for (UIRect* r : rects_)
        if (r->IsActiveAndEnabled() && !UnderUIParent(*r)) roots_.push_back(r);
    // Few roots: an insertion sort by depth, then creation order, allocates nothing.
    for (size_t i = 1; i < roots_.size(); ++i) {
        UIRect* v = roots_[i];
        size_t j = i;
        auto before = [](const UIRect* a, const UIRect* b) {
            if (a->depth != b->depth) return a->depth < b->depth;
            return a->GameObject().CreationSeq() < b->GameObject().CreationSeq();
        };
        while (j > 0 && before(v, roots_[j - 1])) {
            roots_[j] = roots_[j - 1];
            --j;
        }
        roots_[j] = v;
    }
    order_.clear();
    const Parent canvas{{0, 0, canvasWidth_, kReferenceHeight}, 1, {1, 1}};
    for (UIRect* r : roots_)
        Visit(*r, canvas);
}

// Works out one rect from its parent's box, alpha and scale, then passes its own on. It joins
// `order_` before its children, which puts them on top.
void UISystem::Visit(UIRect& r, const Parent& p) {
    const Vector3 local = r.Transform().LocalPosition();
    const Vector3 ls = r.Transform().LocalScale();
    const Vector2 scale{p.scale.x * ls.x, p.scale.y * ls.y};
    const float ax0 = p.box.x + p.box.w * r.anchorMin.x, ax1 = p.box.x + p.box.w * r.anchorMax.x;
    const float ay0 = p.box.y + p.box.h * r.anchorMin.y, ay1 = p.box.y + p.box.h * r.anchorMax.y;
    // The anchor span comes from the parent's box, which already includes the parents' scale, so
    // it takes only the local scale; `size` needs the whole product.
    const float w = (ax1 - ax0) * ls.x + r.size.x * scale.x;
    const float h = (ay1 - ay0) * ls.y + r.size.y * scale.y;
    const float refX = ax0 + (ax1 - ax0) * r.pivot.x + local.x * p.scale.x;
    const float refY = ay0 + (ay1 - ay0) * r.pivot.y + local.y * p.scale.y;
    // In an unscaled parent from 0 to 1000, with anchors and pivot at 0.5, size 100 and local x
    // 20, refX is 520 and the box runs from 470 to 570.
    r.box_ = {refX - r.pivot.x * w, refY - r.pivot.y * h, w, h};
    r.effectiveAlpha_ = p.alpha * Mathf::Clamp01(r.alpha);
    r.effectiveScale_ = scale;
    r.laidOutPass_ = pass_;
    order_.push_back(&r);
    VisitChildren(r.Transform(), {r.box_, r.effectiveAlpha_, scale});
}

void UISystem::VisitChildren(Transform& t, const Parent& p) {
    // `scratch_` serves the whole recursion as a stack. Each level owns begin to end, and deeper
    // levels push past that and trim back, so access goes by index in case the vector grows.
    const size_t begin = scratch_.size();
    for (Transform* c : t.Children())
        if (c->GameObject().ActiveInHierarchy()) scratch_.push_back(c);
    const size_t end = scratch_.size();
    // Insertion sort by depth: stable, and it allocates nothing.
    for (size_t i = begin + 1; i < end; ++i) {
        Transform* v = scratch_[i];
        UIRect* rv = RectOf(v->GameObject());
        // A child without an enabled rect sorts as depth 0: siblings at -1 go beneath it, those at
        // 1 above.
        int dv = rv ? rv->depth : 0;
        size_t j = i;
        while (j > begin) {
            UIRect* rj = RectOf(scratch_[j - 1]->GameObject());
            if ((rj ? rj->depth : 0) <= dv) break;
            scratch_[j] = scratch_[j - 1];
            --j;
        }
        scratch_[j] = v;
    }
    for (size_t i = begin; i < end; ++i) {
        Transform* c = scratch_[i];
        if (UIRect* r = RectOf(c->GameObject()))
            Visit(*r, p);
        else
            VisitChildren(*c, p); // a plain object passes its parent's rectangle on
    }
    scratch_.resize(begin);
}

void UISystem::Render() {
    detail::RenderBackend* b = renderer_.Backend();
    if (!b || rects_.empty()) return;
    Layout(); // touches are hit-tested against it even when nothing is drawn
    if (!renderer_.Drawing()) return;
    UIDrawContext ctx{b, scale_, kReferenceHeight};
    for (UIRect* r : order_)
        for (UIWidget* w : r->widgets_)
            if (w->IsActiveAndEnabled()) w->DrawUI(ctx, *r);
    b->Flush();
}

UIRect* UISystem::HitTest(Vector2 screen) {
    Vector2 c{screen.x / scale_, screen.y / scale_};
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        UIRect* r = *it;
        if (r->IsActiveAndEnabled() && r->CatchesTouches() && r->box_.Contains(c)) return r;
    }
    return nullptr;
}

// Climbs from the hit rect, so a touch on a picture inside a button counts for the button. A
// button that is not interactable is passed over and the search goes on upwards.
UIButton* UISystem::ButtonFor(UIRect* hit) const {
    if (!hit) return nullptr;
    for (Transform* t = &hit->Transform(); t; t = t->Parent()) {
        UIButton* b = t->GameObject().GetComponent<UIButton>();
        if (b && b->IsActiveAndEnabled() && b->interactable) return b;
    }
    return nullptr;
}

void UISystem::BeginFrame() {
    Input* input = engine_.FindService<Input>();
    // Goes on without rects while presses remain, so those are still ended or swept out.
    if (!input || (rects_.empty() && presses_.empty())) return;
    Layout();
    for (const Touch& t : input->Touches()) {
        Press* press = nullptr;
        for (auto& p : presses_)
            if (p.finger == t.fingerId) press = &p;
        switch (t.phase) {
        case TouchPhase::Began:
            // A finger that already holds a button keeps it.
            if (press) break;
            if (UIButton* b = ButtonFor(HitTest(t.position))) {
                presses_.push_back({t.fingerId, Ref<UIButton>(b)});
                b->Press();
            }
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // Dragging off the button clears its over state but not the press; sliding back sets
            // it again.
            if (press && press->button)
                press->button->Over(ButtonFor(HitTest(t.position)) == press->button.Get());
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (!press) break;
            if (UIButton* b = press->button.Get()) {
                // Decided before Release, whose handlers may move or hide the button. A click
                // needs the touch to end on the button it began on; a cancelled touch never
                // clicks.
                bool click = t.phase == TouchPhase::Ended && ButtonFor(HitTest(t.position)) == b;
                Ref<UIButton> keep(b);
                b->Release();
                // `keep` shows whether the button survived its own release handlers.
                if (click && keep) keep->Click();
            }
            // Marks the record for the sweep below and frees the finger id for a touch that begins
            // later in the same list.
            press->finger = -1;
            break;
        }
    }
    // Also drops records whose button is gone while the finger is still down.
    presses_.erase(std::remove_if(presses_.begin(), presses_.end(),
                                  [](const Press& p) { return p.finger < 0 || !p.button; }),
                   presses_.end());
}

} // namespace Host
