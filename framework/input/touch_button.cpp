/*
 * Turns the device's touches into one button state per frame. The press is carried from frame to
 * frame by `fingerId`: each update compares it with the live touches inside the area and picks
 * DOWN, HELD, UP or NONE from the two. Init has to run first, since the area test uses the
 * collider or rectangle it stored. A finger's press ends through Release, which also calls the
 * Released hook for derived buttons.
 */
#include "framework/input/touch_button.hpp"

#include "framework/core/hero_hooks.hpp"
#include "host/core/engine.hpp"
#include "host/input/input.hpp"
#include "host/core/log.hpp"
#include "host/physics/collider2d.hpp"
#include "host/core/registry.hpp"
#include "host/render/camera.hpp"
#include "host/ui/ui_rect.hpp"
#include "host/ui/ui_system.hpp"

namespace Kinetra {

HOST_REGISTER(TouchButton, "Kinetra::TouchButton", HOST_ORDER(-300), HOST_FIELD(touchMustStartInButton), HOST_FIELD(inputCamera),
              HOST_FIELD(TypeBtn));

namespace {
// Ended and cancelled touches are shown for one frame after the finger left; they never press.
bool IsLive(Host::TouchPhase phase) {
    return phase == Host::TouchPhase::Began || phase == Host::TouchPhase::Moved ||
           phase == Host::TouchPhase::Stationary;
}
} // namespace

Host::Input& TouchButton::Devices() {
    if (!devices_) devices_ = &GameObject().GetEngine().Service<Host::Input>();
    return *devices_;
}

void TouchButton::Init() {
    myCollider.Reset(GetComponent<Host::Collider2D>());
    uiRect_.Reset(GetComponent<Host::UIRect>());
    if (!myCollider && !uiRect_)
        Host::Log::Warning("TouchButton on '" + GameObject().Name() +
                           "' has neither a 2D collider nor a UI rectangle: no touch can press it");
}

void TouchButton::OnButtonStateChanged() {
    buttonEventArgs.State = buttonState;
    if (ButtonStateChanged.HasHandlers()) ButtonStateChanged.Raise(this, buttonEventArgs);
}

bool TouchButton::Covers(Host::Vector2 screen) const {
    if (Host::Collider2D* area = myCollider.Get()) {
        Host::Camera* camera = inputCamera ? inputCamera.Get() : Host::Camera::Main();
        if (!camera) return false;
        // A depth of minus the camera's z puts the point on the plane z = 0.
        const Host::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, -camera->Transform().Position().z});
        return area->OverlapPoint(world.XY());
    }
    if (Host::UIRect* rect = uiRect_.Get()) {
        if (!rect->LaidOut()) return false;
        const auto* ui = GameObject().GetEngine().FindService<Host::UISystem>();
        // Touch positions are divided by the UI scale to bring them into the units of the box: at
        // a scale of 2, a touch at (300, 80) is tested as (150, 40). A scale of zero or less
        // counts as a miss, which also avoids dividing by zero.
        const float pixelsPerUnit = ui ? ui->Scale() : 1.0f;
        if (pixelsPerUnit <= 0) return false;
        return rect->Box().Contains({screen.x / pixelsPerUnit, screen.y / pixelsPerUnit});
    }
    return false;
}

void TouchButton::SetScale(float s) { Transform().LocalScale({s, s, s}); }

void TouchButton::Release() {
    // The hook runs first, so an override still sees the old `fingerId`; `buttonState` is NONE at
    // that moment and becomes UP only after the hook returns.
    Released();
    buttonState = Kinetra::ButtonState::UP;
    fingerId = -1;
    SetScale(1);
}

void TouchButton::UpdateFingerState() {
    if (!HeroHooks::Current().IsController()) {
        // No finger is followed, but a press made before still moves on to its next state.
        if (buttonState == Kinetra::ButtonState::DOWN) buttonState = Kinetra::ButtonState::HELD;
        else if (buttonState == Kinetra::ButtonState::UP) buttonState = Kinetra::ButtonState::NONE;
        // `fingerId` is kept, so when the controls come back a holder still inside continues as
        // HELD, and one that has gone gives UP through Release.
        return;
    }

    const bool wasHeld = fingerId != -1;
    // Starting from NONE is what limits UP to one frame: Release has already set `fingerId` to -1,
    // so an update without a new press leaves NONE standing.
    buttonState = Kinetra::ButtonState::NONE;
    const auto touches = Devices().Touches();
    if (touches.empty()) {
        if (wasHeld) Release();
        return;
    }

    int found = -1;
    // Suppose finger 3 holds the button and the touches are 5, then 3, both inside. Finger 5 is
    // noted as a candidate if it may press, but reaching 3 replaces it and ends the scan. If 3 has
    // lifted, its touch is skipped as not live and 5 takes over.
    for (const Host::Touch& touch : touches) {
        if (!IsLive(touch.phase) || !Covers(touch.position)) continue;
        const bool mayPress = !touchMustStartInButton || touch.phase == Host::TouchPhase::Began;
        if (!wasHeld) {
            if (!mayPress) continue;
            found = touch.fingerId;
            break;
        }
        if (touch.fingerId == fingerId) {
            found = fingerId; // the holder stays the holder
            break;
        }
        // Another finger inside takes over if the holder has gone; the first such finger wins.
        if (found == -1 && mayPress) found = touch.fingerId;
    }

    if (found == -1) {
        if (wasHeld) Release();
        return;
    }
    fingerId = found;
    // A takeover by another finger also lands here, so it reads as HELD and causes no second DOWN.
    if (wasHeld) {
        buttonState = Kinetra::ButtonState::HELD;
        return;
    }
    buttonState = Kinetra::ButtonState::DOWN;
    // Reached only when no finger held the button before, so the sound and the growth come once
    // per press.
    if (TypeBtn == "jump") HeroHooks::Current().PlayJumpSound();
    SetScale(kPressedScale);
}

} // namespace Kinetra
