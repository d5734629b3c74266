#pragma once
#include "host/core/component.hpp"
#include "host/core/math.hpp"
#include "host/render/named_enum.hpp"

namespace Host {

enum class GridArrangement { Horizontal, Vertical };
HOST_ENUM_NAMES(GridArrangement, {"horizontal", GridArrangement::Horizontal},
                {"vertical", GridArrangement::Vertical});

// Lays its active children out in cells of `cellWidth` by `cellHeight`: in rows left to right
// (or, vertically, in columns top to bottom), `maxPerLine` to a line (0: all on one line).
// Inactive children are skipped and take no cell. `pivot` is the point of the laid-out block
// that sits at the grid's origin: (0, 1) top-left, (0.5, 0.5) centred. Lays out on start and
// on Reposition (after children are shown or hidden).
class UIGrid final : public Component {
public:
    float cellWidth = 100;
    float cellHeight = 100;
    int maxPerLine = 0;
    GridArrangement arrangement = GridArrangement::Horizontal;
    Vector2 pivot{0, 1};

    void Reposition();

protected:
    void OnStart() override;
};

} // namespace Host
