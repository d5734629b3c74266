/*
 * Cuts comma-separated text into cells in two passes: SplitCsvGrid finds the lines, then SplitRow
 * walks each one by character. Lines are cut first, so a quoted cell cannot span a line break, and
 * rows may differ in length.
 */
#include "game/play/util/cvs_reader.hpp"

#include "host/core/log.hpp"

namespace Pelmora {
namespace {

std::vector<std::string> SplitRow(std::string_view line) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c != '"') {
                cell += c;
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                // A doubled quote adds one quote and skips its twin, so the line "a,""b""",c gives
                // the cells a,"b" and c.
                cell += '"';
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.push_back(std::move(cell));
            // A moved-from string has no specified content, so it must be cleared before reuse.
            cell.clear();
        } else {
            cell += c;
        }
    }
    // No comma follows the last cell, so it is added here; an empty line therefore gives one empty
    // cell.
    cells.push_back(std::move(cell));
    return cells;
}

} // namespace

CVSReader::Grid CVSReader::SplitCsvGrid(std::string_view text) {
    Grid grid;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        grid.push_back(SplitRow(line));
        start = end + 1;
    }
    return grid;
}

void CVSReader::DebugOutputGrid(const Grid& grid) {
    std::string out;
    for (const auto& row : grid) {
        for (const auto& cell : row) {
            out += cell;
            out += '|';
        }
        out += '\n';
    }
    Host::Log::Info(out);
}

} // namespace Pelmora
