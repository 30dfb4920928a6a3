/*
 * Filters the listing of the current folder through fnmatch and returns the matches sorted.
 */
#include "platform/directory_search.hpp"

#include <fnmatch.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/checked_file.hpp"

namespace platform {

std::vector<std::string> SearchDirectory(std::string_view pattern) {
    std::vector<std::string> names;
    const std::string wanted(pattern);
    for (std::string& name : ReadCurrentFolder(pattern)) {
        // With FNM_PERIOD a leading dot must be matched by a literal dot, so * passes over
        // .profile.
        if (::fnmatch(wanted.c_str(), name.c_str(), FNM_PERIOD) == 0)
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
