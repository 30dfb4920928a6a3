// zqtool: function files outside the program.
#include <malloc.h>

#include <string>
#include <vector>

#include "tool/commands.hpp"

int main(int argc, char** argv) {
    // A worksheet draws plot after plot, each with pictures and recordings of
    // a megabyte or more: memory given back is kept for the next, where the
    // C library would map it afresh and fault in every page again.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return tool::RunCommand(std::vector<std::string>(argv + 1, argv + argc));
}
