#pragma once
#include "host/core/component.hpp"
#include "host/core/math.hpp"

// Shows the smoothed frame time and frame rate across the top of the screen.
class FPSDisplay : public Host::Component {
public:
    bool putInRight = false;
    Host::Color color = Host::Color::White();
    float deltaTime = 0; // smoothed real frame time, seconds

    // "16.7 ms (60 fps)"; the rate reads 0 before any frame time is known. Writes into `out`.
    static void FormatText(float deltaTime, char* out, int size);

protected:
    void OnUpdate() override;
    void OnOverlay() override;
};
