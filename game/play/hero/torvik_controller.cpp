#include "game/play/hero/torvik_controller.hpp"

#include "framework/input/touch_button.hpp"
#include "game/play/hero/torvik.hpp"
#include "host/core/engine.hpp"
#include "host/input/input.hpp"
#include "host/core/registry.hpp"

TorvikController* TorvikController::Existing() {
    Host::Engine* engine = Host::Engine::Current();
    TorvikController* kept = _instance.Get();
    return kept && engine && &kept->GameObject().GetEngine() == engine ? kept : nullptr;
}

void TorvikController::FindFireButton() {
    if (btnFire) return;
    if (Host::GameObject* obj = GameObject().GetEngine().Find(kFireButtonName, true))
        btnFire = obj->GetComponent<Kinetra::TouchButton>();
}

void TorvikController::OnCreate() {
    SingletonGame<TorvikController>::OnCreate();
    if (!Existing()) _instance = this;
    // Found already here, so the hero can show or hide it before this controller starts.
    FindFireButton();
}

void TorvikController::OnStart() {
    FindFireButton();
    isController_ = true;
}

void TorvikController::OnUpdate() {
    // The touch button has read the fingers earlier in the frame. While the controls are off
    // a press or release is ignored (and the button does not grow or shrink).
    if (const Kinetra::TouchButton* button = btnFire.Get(); button && isController_) {
        if (button->buttonState == Kinetra::ButtonState::DOWN) {
            if (Torvik* hero = Torvik::Instance()) hero->IsFire(true);
        } else if (button->buttonState == Kinetra::ButtonState::UP) {
            if (Torvik* hero = Torvik::Instance()) hero->IsFire(false);
        }
    }
    // The key is not gated by the switch.
    const Host::Input& keys = GameObject().GetEngine().Service<Host::Input>();
    if (keys.GetKeyDown(Host::KeyCode::S)) {
        if (Torvik* hero = Torvik::Instance()) hero->IsFire(true);
    } else if (keys.GetKeyUp(Host::KeyCode::S)) {
        if (Torvik* hero = Torvik::Instance()) hero->IsFire(false);
    }
}

void TorvikController::ShowFire() {
    if (Kinetra::TouchButton* button = btnFire.Get()) button->GameObject().SetActive(true);
}

void TorvikController::HideFire() {
    if (Kinetra::TouchButton* button = btnFire.Get()) button->GameObject().SetActive(false);
}

HOST_REGISTER(TorvikController, "TorvikController", HOST_ORDER(110), HOST_FIELD(btnFire));
