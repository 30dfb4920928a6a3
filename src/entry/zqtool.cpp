// zqtool: function files outside the program.
#include <string>
#include <vector>

#include "tool/commands.hpp"

int main(int argc, char** argv) {
    return tool::RunCommand(std::vector<std::string>(argv + 1, argv + argc));
}
