#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Pelmora {

// Comma-separated text as a grid of cells, [row][cell].
class CVSReader {
public:
    using Grid = std::vector<std::vector<std::string>>;

    // Rows end at line breaks ("\n" or "\r\n"; a break at the very end adds no row); cells
    // end at commas. A cell in double quotes may hold commas, and two double quotes inside it
    // stand for one.
    static Grid SplitCsvGrid(std::string_view text);
    // Logs the grid as one text: each cell followed by "|", each row by a line break.
    static void DebugOutputGrid(const Grid& grid);
};

} // namespace Pelmora
