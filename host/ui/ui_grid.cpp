/*
 * Places active children in a grid by writing their local x and y, in child order. A first pass
 * counts them to size the block and a second gives each its cell, so both must use the same
 * ActiveSelf test.
 */
#include "host/ui/ui_grid.hpp"

#include <algorithm>

#include "host/core/engine.hpp"
#include "host/core/game_object.hpp"
#include "host/core/registry.hpp"

namespace Host {

HOST_REGISTER(UIGrid, "Host::UIGrid", HOST_FIELD(cellWidth), HOST_FIELD(cellHeight), HOST_FIELD(maxPerLine),
              HOST_FIELD(arrangement), HOST_FIELD(pivot), HOST_BUTTON(Reposition));

void UIGrid::OnStart() {
    Reposition();
}

void UIGrid::Reposition() {
    const auto& children = Transform().Children();
    int count = 0;
    for (auto* c : children)
        if (c->GameObject().ActiveSelf()) ++count;
    if (count == 0) return;
    const int perLine = maxPerLine > 0 ? maxPerLine : count;
    // Rounds up: 7 children at 3 to a line give (7 + 2) / 3 = 3 lines.
    const int lines = (count + perLine - 1) / perLine;
    const int along = std::min(count, perLine);
    const int cols = arrangement == GridArrangement::Horizontal ? along : lines;
    const int rows = arrangement == GridArrangement::Horizontal ? lines : along;
    // Measured between cell positions, hence the minus 1: 3 columns of 100 with pivot.x 0.5 run
    // from -100 to 100.
    const float offX = -pivot.x * static_cast<float>(cols - 1) * cellWidth;
    // Rows go downwards, so pivot.y 1 puts the first row at 0 and pivot.y 0 the last.
    const float offY = (1 - pivot.y) * static_cast<float>(rows - 1) * cellHeight;
    int i = 0;
    for (auto* c : children) {
        if (!c->GameObject().ActiveSelf()) continue;
        int col = arrangement == GridArrangement::Horizontal ? i % perLine : i / perLine;
        int row = arrangement == GridArrangement::Horizontal ? i / perLine : i % perLine;
        Vector3 p = c->LocalPosition();
        c->LocalPosition(
            {offX + static_cast<float>(col) * cellWidth, offY - static_cast<float>(row) * cellHeight, p.z});
        ++i;
    }
}

} // namespace Host
