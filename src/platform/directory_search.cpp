#include "platform/directory_search.hpp"

#include <dirent.h>
#include <fnmatch.h>

#include <algorithm>
#include <string>

namespace platform {

std::vector<std::string> SearchDirectory(std::string_view pattern) {
    std::vector<std::string> names;
    DIR* directory = ::opendir(".");
    if (directory == nullptr) return names;
    const std::string wanted(pattern);
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (::fnmatch(wanted.c_str(), name.c_str(), FNM_PERIOD) == 0) names.push_back(name);
    }
    ::closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
