#pragma once
// Where the installed program's window saves its screenshots: a folder the
// user looks in, not the hidden data folder.
#include <string>

// The folder `xdg-user-dir PICTURES` names, if that command answers with a
// folder that exists other than the home folder (its answer when no
// pictures folder is configured); else ~/Pictures if it exists; else the data folder.
// Nothing is made: a pictures folder the user has not got stays unmade.
std::string PicturesFolder(const std::string& dataFolder);
