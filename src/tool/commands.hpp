#pragma once
// zqtool: reads a function file and prints its values, a table of them or its
// fields, for people who work with function sets outside the program, and
// draws their plots into picture files; it writes no other file. Evaluation,
// number texts and plots are the program's own.
#include <string>
#include <vector>

namespace tool {

// The command line after the program's name; the exit code: 0 done, 1 a
// file could not be read or written, 2 a wrong call.
int RunCommand(const std::vector<std::string>& args);

}  // namespace tool
