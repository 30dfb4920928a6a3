#pragma once
// zqtool render: draws a plot of a function file exactly as the plot screen
// draws it, into one PNG, SVG or PDF file.
#include <string>
#include <vector>

#include "model/function_set.hpp"
#include "platform/outcome.hpp"

namespace tool {

// The set in a function file, or why the file cannot give a whole record.
using SetReader = platform::Outcome<model::FunctionSet> (*)(const std::string& fileName);

// The arguments after "render"; the exit code: 0 written, 1 a file could not
// be read or written, 2 a wrong call.
int RenderCommand(const std::vector<std::string>& args, SetReader readSet);

}  // namespace tool
