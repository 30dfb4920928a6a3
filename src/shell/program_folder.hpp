#pragma once
// The one folder the program keeps its files in: the one ZQ_DIR names, or
// else the current folder. The installed command points ZQ_DIR at the user's
// data folder; the program itself never picks another.
#include <string>

namespace shell {

struct ProgramFolder {
    std::string path;     // empty: the current folder
    std::string problem;  // why ZQ_DIR cannot be used, or empty
};

ProgramFolder ProgramFolderFromEnvironment();

// Makes the folder the current one, before any file is read. Returns why
// not, or an empty text.
std::string EnterProgramFolder(const ProgramFolder& folder);

}  // namespace shell
