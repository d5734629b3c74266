#pragma once
#include <string>

#include "framework/core/event_args.hpp"
#include "framework/input/i_touch_button.hpp"
#include "host/core/component.hpp"
#include "host/core/math.hpp"
#include "host/core/ref.hpp"

namespace Host {
class Camera;
class Collider2D;
class Input;
class UIRect;
} // namespace Host

namespace Kinetra {

// A button's new state, for handlers of TouchButton::ButtonStateChanged.
struct ButtonEventArgs : EventArgs {
    Kinetra::ButtonState State = Kinetra::ButtonState::NONE;
};

// One on-screen button read from the device's touches. Its area is the 2D collider on its
// object, seen through `inputCamera` (the main camera when none is set); an object without a
// collider uses its laid-out UI rectangle instead. A finger inside the area presses it: DOWN
// for one frame, HELD while a finger stays inside, UP for one frame after the last finger
// lifts or slides off, then NONE. A pressed button grows to 1.1 times its size.
//
// While the hero's controls are off the button neither grows, shrinks nor plays a sound, and
// follows no finger; a press already made still moves on (DOWN to HELD, UP to NONE), so a
// reader never sees DOWN or UP in two frames running.
class TouchButton : public Host::Component, public ITouchButton {
public:
    static constexpr float kPressedScale = 1.1f;

    // Only a touch that begins inside presses the button; one sliding in from outside does not.
    bool touchMustStartInButton = false;
    Host::Ref<Host::Camera> inputCamera;
    Kinetra::ButtonState buttonState = Kinetra::ButtonState::NONE;
    // The finger holding the button, -1 for none.
    int fingerId = -1;
    Host::Ref<Host::Collider2D> myCollider;
    ButtonEventArgs buttonEventArgs;
    // The button's role; "jump" plays the hero's jump sound on each press.
    std::string TypeBtn;
    EventHandler<ButtonEventArgs> ButtonStateChanged;

    Kinetra::ButtonState ButtonState() override { return buttonState; }

    // Raises ButtonStateChanged with the current state (for derived buttons; the frame step
    // does not raise it).
    virtual void OnButtonStateChanged();
    // Takes the area of the button from its own object.
    virtual void Init();
    // The frame step: follows the fingers and sets this frame's state.
    virtual void UpdateFingerState();
    // Called when the holding finger lets go (lifts or slides off).
    virtual void Released() {}

protected:
    void OnStart() override { Init(); }
    void OnUpdate() override { UpdateFingerState(); }

private:
    bool Covers(Host::Vector2 screen) const;
    void Release();
    void SetScale(float s);
    Host::Input& Devices();

    Host::Ref<Host::UIRect> uiRect_;
    Host::Input* devices_ = nullptr; // the engine's input service, looked up once
};

} // namespace Kinetra
