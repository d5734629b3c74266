/*
 * Casts single lines or a row of vertical ones, running the callback for each before the call
 * returns.
 */
#include "game/play/util/line_cast_helper.hpp"

void LineCastHelper::CreateLine(float xBegin, float yBegin, float xEnd, float yEnd, uint32_t mask,
                                const Callback& callback, bool) {
    Host::RaycastHit2D hit = Host::Physics2D::Linecast({xBegin, yBegin}, {xEnd, yEnd}, mask);
    if (callback) callback(hit);
}

void LineCastHelper::CreateLines(const Host::BoxCollider2D& box, int numberLine, float yBegin, float yEnd,
                                 uint32_t mask, const Callback& callback, bool IsDebug) {
    if (numberLine <= 0) return;
    Host::Bounds2D bounds = box.Bounds();
    // The row starts on the left edge and stops short of the right one: 3 lines on a box from x =
    // 0 to 4 stand at 0, 1 and 2.
    float step = bounds.Size().x / static_cast<float>(numberLine + 1);
    for (int i = 0; i < numberLine; ++i) {
        float x = bounds.min.x + static_cast<float>(i) * step;
        CreateLine(x, yBegin, x, yEnd, mask, callback, IsDebug);
    }
}
