/*
 * Runs a command line with std::system and returns its exit code and both output streams. The
 * streams go to two files in a fresh folder, which are read once the command has ended and then
 * removed with it.
 */
#include "support/shell_command.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testing_support {
namespace {

std::string Content(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        // A single quote cannot stand inside single quotes, so the word is closed, an escaped
        // quote added and the word reopened: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

CommandResult RunShellCommand(const std::string& command) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/zq-command-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (made == nullptr) return {};
    const fs::path folder = made;
    // The parentheses make the redirections cover the whole command, even "a; b". Input from
    // /dev/null keeps it from waiting for typing.
    const std::string full = "( " + command + " ) >" + ShellQuoted((folder / "out").string()) +
                             " 2>" + ShellQuoted((folder / "err").string()) + " </dev/null";
    const int status = std::system(full.c_str());
    CommandResult result;
    result.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = Content(folder / "out");
    result.err = Content(folder / "err");
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return result;
}

bool HaveProgram(const std::string& name) {
    return RunShellCommand("command -v " + ShellQuoted(name)).exitCode == 0;
}

}  // namespace testing_support
