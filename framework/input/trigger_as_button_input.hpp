#pragma once
#include "framework/input/standard_input.hpp"

namespace Kinetra {

// A StandardInput without the end-of-frame step: it neither toggles the pause nor keeps the
// previous axis values. Its buttons and action buttons read as those of StandardInput.
class TriggerAsButtonInput : public StandardInput {
public:
    // Left to the base hook, which takes the component out of the late pass.
    void OnLateUpdate() override { Host::Component::OnLateUpdate(); }
};

} // namespace Kinetra
