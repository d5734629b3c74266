#pragma once
#include <string>

#include "host/core/component.hpp"
#include "host/core/event.hpp"
#include "host/core/ref.hpp"

namespace Host {

// A touchable button over its object's UIRect. Its press, release and click call handlers by
// name on `target` (a component, or the first component of an object with a handler of that
// name) through the class registry (HOST_BUTTON), and raise the matching events for code.
class UIButton final : public Component {
public:
    Ref<Component> target;
    std::string onPress;
    std::string onRelease;
    std::string onClick;
    bool interactable = true;

    Event<> Pressed;
    Event<> Released;
    Event<> Clicked;

    bool IsPressed() const { return pressed_; }
    // The pressing touch is over the button.
    bool IsOver() const { return over_; }

    // Called by the UI as touches come and go (and by tests).
    void Press();
    void Release();
    void Click();
    void Over(bool over) { over_ = over; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Invoke(const std::string& handler);
    bool pressed_ = false;
    bool over_ = false;
};

} // namespace Host
