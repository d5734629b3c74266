/*
 * Moves a running average a tenth of the way toward the real frame time on update, then formats
 * and draws it on the overlay pass.
 */
#include "game/play/foundation/fps_display.hpp"

#include <cstdio>

#include "host/core/engine.hpp"
#include "host/core/registry.hpp"
#include "host/render/camera.hpp"
#include "host/ui/overlay.hpp"

HOST_REGISTER(FPSDisplay, "FPSDisplay", HOST_FIELD(putInRight), HOST_FIELD(color));

void FPSDisplay::FormatText(float dt, char* out, int size) {
    // A zero or negative time gives rate 0 instead of a division by zero; 0.02 s reads "20.0 ms
    // (50 fps)".
    float fps = dt > 0 ? 1.0f / dt : 0.0f;
    std::snprintf(out, static_cast<size_t>(size), "%.1f ms (%.0f fps)", dt * 1000.0f, fps);
}

void FPSDisplay::OnUpdate() {
    // Real frame time: a paused game (time scale 0) still shows how fast it draws.
    deltaTime += (GameObject().GetEngine().UnscaledDeltaTime() - deltaTime) * 0.1f;
}

void FPSDisplay::OnOverlay() {
    int width = Host::Screen::Width(), height = Host::Screen::Height();
    // Two percent of the height, rounded down: 1080 gives 21.
    int line = height * 2 / 100;
    char text[64];
    FormatText(deltaTime, text, sizeof text);
    Host::Overlay::Label({0, 0, static_cast<float>(width), static_cast<float>(line)}, text, line, color,
                         putInRight ? Host::TextAnchor::TopRight : Host::TextAnchor::TopLeft);
}
