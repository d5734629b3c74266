/*
 * Turns a screen button and the S key into IsFire calls on the current Torvik. OnStart finds the
 * button and subscribes to its press and release, whose handlers obey isController_, while
 * OnUpdate polls the key. Torvik is looked up again at each event, so input that comes while there
 * is none is dropped.
 */
#include "game/play/torvik_controller.hpp"

#include "game/play/torvik.hpp"
#include "host/engine.hpp"
#include "host/input/input.hpp"
#include "host/registry.hpp"
#include "host/ui/ui_button.hpp"

TorvikController* TorvikController::Existing() {
    TorvikController* kept = _instance.Get();
    // A kept instance counts only if its own engine is the current one; one that belongs to
    // another engine is answered with nullptr.
    if (kept && Host::Engine::Current() && &kept->GameObject().GetEngine() == Host::Engine::Current()) return kept;
    return nullptr;
}

void TorvikController::OnCreate() {
    SingletonGame<TorvikController>::OnCreate();
    // Fills the slot only if the base class left it empty, so an instance already there is not
    // displaced here.
    if (!_instance) _instance = this;
}

void TorvikController::OnStart() {
    // A button already set through the registered field wins; the search by name is the fallback.
    // With neither, the subscriptions are skipped and the key still works.
    if (!btnFire)
        if (Host::GameObject* obj = GameObject().GetEngine().Find(kFireButtonName, true))
            btnFire = obj->GetComponent<Host::UIButton>();
    if (Host::UIButton* button = btnFire.Get()) {
        pressed_ = button->Pressed.Subscribe(this, [this] { FirePressed(); });
        released_ = button->Released.Subscribe(this, [this] { FireReleased(); });
    }
    isController_ = true;
}

void TorvikController::OnUpdate() {
    // The key is not gated by the switch.
    const Host::Input& keys = GameObject().GetEngine().Service<Host::Input>();
    if (keys.GetKeyDown(Host::KeyCode::S)) {
        if (Torvik* hero = Torvik::Instance()) hero->IsFire(true);
    } else if (keys.GetKeyUp(Host::KeyCode::S)) {
        if (Torvik* hero = Torvik::Instance()) hero->IsFire(false);
    }
}

void TorvikController::FirePressed() {
    if (!isController_) return;
    if (Torvik* hero = Torvik::Instance()) hero->IsFire(true);
    if (Host::UIButton* button = btnFire.Get()) button->Transform().LocalScale({kPressedScale, kPressedScale, 1});
}

void TorvikController::FireReleased() {
    if (!isController_) return;
    if (Torvik* hero = Torvik::Instance()) hero->IsFire(false);
    if (Host::UIButton* button = btnFire.Get()) button->Transform().LocalScale({1, 1, 1});
}

void TorvikController::ShowFire() {
    if (Host::UIButton* button = btnFire.Get()) button->GameObject().SetActive(true);
}

void TorvikController::HideFire() {
    if (Host::UIButton* button = btnFire.Get()) button->GameObject().SetActive(false);
}

HOST_REGISTER(TorvikController, "TorvikController", HOST_FIELD(btnFire));
