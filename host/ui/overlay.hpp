#pragma once
#include <string_view>

#include "host/core/math.hpp"
#include "host/render/text_anchor.hpp"

namespace Host {

// A rectangle in screen pixels from the top-left corner, as the overlay uses them.
struct OverlayRect {
    float x = 0, y = 0, w = 0, h = 0;
};

// Immediate-mode drawing over everything else, for the current frame only. Call it from an
// OnOverlay hook; outside the overlay pass it draws nothing.
class Overlay {
public:
    // One text, `fontSize` pixels high, placed in `rect` by `alignment`.
    static void Label(OverlayRect rect, std::string_view text, int fontSize, Color color = Color::White(),
                      TextAnchor alignment = TextAnchor::TopLeft);
};

} // namespace Host
