#pragma once
#include <string>

#include "framework/input/touch_button.hpp"

namespace Kinetra {

// A touch button that leaves the scene when released: every character is told of the exit,
// then `sceneToLoad` is loaded (at the end of the frame).
class TouchButtonExit : public TouchButton {
public:
    std::string sceneToLoad;

    void Released() override;
};

} // namespace Kinetra
