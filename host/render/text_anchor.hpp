#pragma once
#include "host/core/math.hpp"
#include "host/render/named_enum.hpp"

namespace Host {

// Where a text block sits relative to its point or inside its rectangle.
enum class TextAnchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
HOST_ENUM_NAMES(TextAnchor, {"topLeft", TextAnchor::TopLeft}, {"top", TextAnchor::Top},
                {"topRight", TextAnchor::TopRight}, {"left", TextAnchor::Left},
                {"center", TextAnchor::Center}, {"right", TextAnchor::Right},
                {"bottomLeft", TextAnchor::BottomLeft}, {"bottom", TextAnchor::Bottom},
                {"bottomRight", TextAnchor::BottomRight});

// 0 (left), 0.5 or 1 (right).
inline float AnchorX(TextAnchor a) {
    int column = static_cast<int>(a) % 3;
    return static_cast<float>(column) * 0.5f;
}
// 0 (top), 0.5 or 1 (bottom).
inline float AnchorYFromTop(TextAnchor a) {
    int row = static_cast<int>(a) / 3;
    return static_cast<float>(row) * 0.5f;
}
// Line alignment for the text renderer: 0 left, 1 centre, 2 right.
inline int AnchorAlign(TextAnchor a) {
    return static_cast<int>(a) % 3;
}

} // namespace Host
