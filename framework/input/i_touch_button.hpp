#pragma once
#include "framework/input/input.hpp"

namespace Kinetra {

// An on-screen button as the touch input reads it: its state in this frame.
class ITouchButton {
public:
    virtual ~ITouchButton() = default;
    virtual Kinetra::ButtonState ButtonState() = 0;
};

} // namespace Kinetra
