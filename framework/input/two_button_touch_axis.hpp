#pragma once
#include "framework/input/i_touch_axis.hpp"
#include "framework/input/i_touch_button.hpp"
#include "host/core/component.hpp"
#include "host/core/game_object.hpp"
#include "host/core/ref.hpp"

namespace Kinetra {

// An axis made of two touch buttons (left and right, or down and up): -1 while only the
// negative one is pressed, 1 while only the positive one is, 0 for both or neither.
class TwoButtonTouchAxis : public Host::Component, public ITouchAxis {
public:
    Host::Ref<Host::GameObject> negativeButton;
    Host::Ref<Host::GameObject> positiveButton;
    Host::Ref<ITouchButton> actualNegativeButton;
    Host::Ref<ITouchButton> actualPositiveButton;

    float Value() override;
    // Finds the touch button on each of the two objects.
    virtual void Init();

protected:
    void OnStart() override { Init(); }
};

} // namespace Kinetra
