#pragma once
// Where the installed command is, so that it finds the program and the
// shipped files beside it under any prefix.
#include <string>

// The folder of the running command, through any links to it: what the
// kernel's link to it (selfLink, /proc/self/exe) says, else where argv0
// leads (a bare name is looked for on PATH, as the shell found it). Empty
// when neither tells.
std::string OwnFolder(const char* argv0, const char* selfLink = "/proc/self/exe");
