// zqgraph: graphing elementary functions, for students and teachers.
#include "host/host_selection.hpp"
#include "shell/program.hpp"

int main() {
    host::HostChoice choice = host::ChooseHostFromEnvironment();
    if (!choice.host) return choice.exitCode;
    return shell::RunProgram(*choice.host);
}
