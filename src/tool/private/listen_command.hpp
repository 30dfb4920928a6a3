#pragma once
// zqtool listen: a plot as sound, into a WAV file to play or share.
#include <string>
#include <vector>

#include "tool/private/render_command.hpp"

namespace tool {

// The arguments after "listen"; the exit code: 0 written, 1 the file could
// not be read or the output not written, 2 a wrong call.
int ListenCommand(const std::vector<std::string>& args, SetReader readSet);

}  // namespace tool
