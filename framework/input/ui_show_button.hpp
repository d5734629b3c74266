#pragma once
#include "framework/input/input.hpp"
#include "host/core/ref.hpp"

namespace Host {
class UILabel;
}

namespace Kinetra {

// A label that shows the control bound to one KeyType of an input: the axis name for the
// two main axes (empty when the keyboard input's controller is off), else the key's name
// ("Z", "LeftArrow"). It updates once when it starts, and whenever UpdateText is called.
class UIShowButton : public Host::Component {
public:
    Host::Ref<Kinetra::Input> input; // found in the scene when none is set
    KeyType keyType = KeyType::UP;
    int actionButton = 0;               // which action button, for ACTION
    Host::Ref<Host::UILabel> textField; // the label on this object when none is set

    void UpdateText();

    void OnStart() override { UpdateText(); }

private:
    void FindInput();
};

} // namespace Kinetra
