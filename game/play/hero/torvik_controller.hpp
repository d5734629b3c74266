#pragma once
#include "game/play/foundation/singleton_game.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {
class TouchButton;
}

// The switch that turns the player's controls on and off, and the fire button. The touch
// buttons ask IsController before they react (a button then neither grows nor follows a
// finger). The fire button is the touch button on the scene object named "TouchFire"
// (optional): while it is pressed the hero fires. The S key fires too, whatever the switch.
class TorvikController : public Pelmora::SingletonGame<TorvikController> {
public:
    static constexpr const char* kFireButtonName = "TouchFire";
    Host::Ref<Kinetra::TouchButton> btnFire;

    // Off until the controller starts; off again after death and at the finish.
    bool IsController() const { return isController_; }
    void IsController(bool on) { isController_ = on; }
    void EnableController() { isController_ = true; }
    void DisableController() { isController_ = false; }

    // Show or hide the fire button's object; nothing without a button.
    void ShowFire();
    void HideFire();

    // The live controller of the current scene, never made on demand (nullptr when none).
    static TorvikController* Existing();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void FindFireButton();

    bool isController_ = false;
};
