#pragma once
// Searching the current directory by name pattern and attributes.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The names of every entry of the current directory (files, directories and
// other kinds alike) that match a pattern with * and ? wildcards, compared
// case for case, sorted by name so that every search of the same directory
// gives the same order. A folder that cannot be listed ends the program
// with the run-time error of a failed search (5 when access is denied):
// no list is better than an empty one taken for the folder's content.
std::vector<std::string> SearchDirectory(std::string_view pattern);

}  // namespace platform
