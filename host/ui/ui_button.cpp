/*
 * Turns touch calls into a handler found by name, followed by an event for code. While enabled,
 * the button registers itself on its object's UIRect, which makes that rectangle catch touches.
 * `interactable` is not checked here: UISystem looks at it when choosing a button, and a direct
 * call to Press, Release or Click acts regardless.
 */
#include "host/ui/ui_button.hpp"

#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/ui/ui_rect.hpp"

namespace Host {

HOST_REGISTER(UIButton, "Host::UIButton", HOST_FIELD(target), HOST_FIELD(onPress), HOST_FIELD(onRelease),
              HOST_FIELD(onClick), HOST_FIELD(interactable));

namespace {
// The component that handles `handler`: the target itself, else another component of its object.
Component* Receiver(Component* target, const std::string& handler, const MessageHandler*& h) {
    // `h` must stay paired with the returned component, as the handler is called on that instance.
    h = target->Class().FindButton(handler);
    if (h) return target;
    for (const auto& c : target->GameObject().Components()) {
        if (c->IsDestroying()) continue;
        if ((h = c->Class().FindButton(handler))) return c.get();
    }
    return nullptr;
}
} // namespace

void UIButton::OnCreate() {
    if (!GetComponent<UIRect>()) GameObject().AddComponent<UIRect>();
}

void UIButton::OnStart() {
    // Report bad bindings once, when the button comes to life.
    for (const std::string* name : {&onPress, &onRelease, &onClick}) {
        if (name->empty()) continue;
        const MessageHandler* h = nullptr;
        if (!target)
            Log::Error("Button '" + GameObject().Name() + "': no target for the handler '" + *name + "'");
        else if (!Receiver(target.Get(), *name, h))
            Log::Error("Button '" + GameObject().Name() + "': no handler '" + *name + "' on '" +
                       target->GameObject().Name() + "'");
    }
}

void UIButton::OnEnable() {
    if (UIRect* r = GetComponent<UIRect>()) r->button_ = this;
}

void UIButton::OnDisable() {
    // Cleared only while it still points here, so another button that took the place stays
    // registered.
    if (UIRect* r = GetComponent<UIRect>(); r && r->button_ == this) r->button_ = nullptr;
    // Disabling a held button drops the press without onRelease or Released.
    pressed_ = false;
    over_ = false;
}

void UIButton::Invoke(const std::string& handler) {
    if (handler.empty()) return;
    Component* t = target.Get();
    // A missing target or handler is passed over in silence; OnStart is where they are logged.
    if (!t) return;
    const MessageHandler* h = nullptr;
    Component* receiver = Receiver(t, handler, h);
    if (!receiver) return;
    Engine::Guard(receiver, "button handler", [&] { (*h)(receiver, std::any{}); });
}

void UIButton::Press() {
    // State changes before the handler and event run, so both see the button as pressed; Release
    // clears it first in the same way.
    pressed_ = true;
    over_ = true;
    Invoke(onPress);
    Pressed.Raise();
}

void UIButton::Release() {
    pressed_ = false;
    over_ = false;
    Invoke(onRelease);
    Released.Raise();
}

void UIButton::Click() {
    Invoke(onClick);
    Clicked.Raise();
}

} // namespace Host
