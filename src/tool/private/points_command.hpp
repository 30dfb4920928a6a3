#pragma once
// zqtool points: where the curves of a plot cross zero, turn and meet, as
// lines a teacher reads or as CSV.
#include <string>
#include <vector>

#include "tool/private/render_command.hpp"

namespace tool {

// The arguments after "points"; the exit code: 0 listed, 1 the file could
// not be read or the output not written, 2 a wrong call.
int PointsCommand(const std::vector<std::string>& args, SetReader readSet);

}  // namespace tool
