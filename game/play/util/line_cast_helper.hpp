#pragma once
#include <cstdint>
#include <functional>

#include "host/physics/collider2d.hpp"
#include "host/physics/physics2d.hpp"

// Line casts between two points, alone or as a row of vertical lines across a box. The debug
// flag asks for blue debug lines, which the host does not draw.
class LineCastHelper {
public:
    using Callback = std::function<void(const Host::RaycastHit2D&)>;

    // Calls `callback` (when given) with the first hit on the line, empty on a miss.
    static void CreateLine(float xBegin, float yBegin, float xEnd, float yEnd, uint32_t mask,
                           const Callback& callback, bool IsDebug = false);
    // For i in 0 .. numberLine - 1, the vertical line at x = left + i * width / (numberLine + 1)
    // from yBegin to yEnd, each cast and called back; nothing when numberLine <= 0.
    static void CreateLines(const Host::BoxCollider2D& box, int numberLine, float yBegin, float yEnd,
                            uint32_t mask, const Callback& callback, bool IsDebug = false);
};
