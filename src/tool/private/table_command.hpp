#pragma once
// zqtool table: F, G and H of a function file on a grid of x, as text for a
// worksheet or as CSV for a spreadsheet.
#include <string>
#include <vector>

#include "tool/private/render_command.hpp"

namespace tool {

// More rows than this are refused: no worksheet has them, and a mistyped
// step must not fill a disk.
constexpr long kMostTableRows = 1000000;

// The arguments after "table"; the exit code: 0 printed, 1 the file could not
// be read or the output not written, 2 a wrong call.
int TableCommand(const std::vector<std::string>& args, SetReader readSet);

}  // namespace tool
