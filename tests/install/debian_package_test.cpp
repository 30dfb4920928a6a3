// make deb's package, built with CPack from this build and read back with
// dpkg-deb: its name, its control fields and the files it installs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/shell_command.hpp"
#include "support/temporary_folder.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::CommandResult;
using testing_support::EntriesOf;
using testing_support::HaveProgram;
using testing_support::RunShellCommand;
using testing_support::ShellQuoted;
using testing_support::TemporaryFolder;

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \n");
    const auto last = text.find_last_not_of(" \n");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// Package names in a Depends field, without versions.
std::set<std::string> DependedOn(const std::string& depends) {
    std::set<std::string> names;
    std::istringstream items(depends);
    for (std::string item; std::getline(items, item, ',');) {
        const std::string name = Trimmed(item.substr(0, item.find('(')));
        names.insert(name);
    }
    return names;
}

// The shared libraries a program names (its NEEDED entries).
std::vector<std::string> NeededLibraries(const fs::path& program) {
    const CommandResult dynamic = RunShellCommand("readelf -d " + ShellQuoted(program.string()));
    std::vector<std::string> names;
    std::istringstream lines(dynamic.out);
    for (std::string line; std::getline(lines, line);) {
        const auto open = line.find("(NEEDED)");
        const auto from = line.find('[');
        const auto to = line.find(']');
        if (open != std::string::npos && from != std::string::npos && to > from) {
            names.push_back(line.substr(from + 1, to - from - 1));
        }
    }
    return names;
}

// The installed packages holding a file of that name, without architecture.
std::set<std::string> PackagesHolding(const std::string& library) {
    const CommandResult search = RunShellCommand("dpkg -S " + ShellQuoted("*/" + library));
    std::set<std::string> packages;
    std::istringstream lines(search.out);
    for (std::string line; std::getline(lines, line);) {
        const std::string owners = line.substr(0, line.find(": "));
        std::istringstream names(owners);
        for (std::string name; std::getline(names, name, ',');) {
            name = Trimmed(name);
            packages.insert(name.substr(0, name.find(':')));
        }
    }
    return packages;
}

TEST(DebianPackage, HoldsTheInstalledProgramAndNamesWhatItNeeds) {
    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "dpkg", "readelf"}) {
        if (!HaveProgram(tool)) {
            GTEST_SKIP() << tool << " is missing (Debian packages dpkg, dpkg-dev, binutils)";
        }
    }
    TemporaryFolder output;
    const CommandResult built = RunShellCommand(
        ShellQuoted(ZQ_CPACK) + " -G DEB --config " +
        ShellQuoted(std::string(ZQ_BUILD_DIR) + "/CPackConfig.cmake") + " -B " +
        ShellQuoted(output.String()));
    ASSERT_EQ(built.exitCode, 0) << built.out << built.err;

    const std::string architecture = Trimmed(RunShellCommand("dpkg --print-architecture").out);
    const std::string name = "zqgraph_" ZQ_VERSION "_" + architecture + ".deb";
    const fs::path package = output / name;
    ASSERT_TRUE(fs::exists(package)) << name;

    // Control fields.
    std::map<std::string, std::string> fields;
    for (const char* field : {"Package", "Version", "Architecture", "Depends", "Section",
                              "Maintainer", "Description"}) {
        fields[field] = Trimmed(
            RunShellCommand("dpkg-deb -f " + ShellQuoted(package.string()) + " " + field).out);
    }
    EXPECT_EQ(fields["Package"], "zqgraph");
    EXPECT_EQ(fields["Version"], ZQ_VERSION);
    EXPECT_EQ(fields["Architecture"], architecture);
    EXPECT_FALSE(fields["Maintainer"].empty());
    EXPECT_FALSE(fields["Description"].empty());
    const std::set<std::string> depends = DependedOn(fields["Depends"]);
    // The window, the pictures and the stroked fonts read at run time.
    for (const char* needed : {"libc6", "libstdc++6", "libsdl2-2.0-0", "libpng16-16",
                               "hershey-fonts-data"}) {
        EXPECT_EQ(depends.count(needed), 1u) << needed << " in " << fields["Depends"];
    }
    for (const std::string& dependency : depends) {
        EXPECT_EQ(dependency.find("-dev"), std::string::npos) << dependency;
    }

    // Contents: the installed tree under /usr, owned by root.
    const CommandResult listing = RunShellCommand("dpkg-deb -c " + ShellQuoted(package.string()));
    ASSERT_EQ(listing.exitCode, 0) << listing.err;
    std::set<std::string> files;
    std::istringstream lines(listing.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string mode, owner, size, date, time, path;
        words >> mode >> owner >> size >> date >> time >> path;
        EXPECT_EQ(owner, "root/root") << line;
        EXPECT_EQ(path.rfind("./usr/", 0), 0u) << line;
        if (mode[0] == '-') files.insert(path.substr(1));
    }
    const std::set<std::string> expected = {
        "/usr/bin/zqgraph",
        "/usr/bin/zqtool",
        "/usr/lib/zqgraph/zqgraph",
        "/usr/share/zqgraph/ZQCAL.DAT",
        "/usr/share/zqgraph/ZQ_INTRO.TXT",
        "/usr/share/zqgraph/ZQ_INSTR.TXT",
        "/usr/share/applications/zqgraph.desktop",
        "/usr/share/icons/hicolor/scalable/apps/zqgraph.svg",
        "/usr/share/man/man1/zqgraph.1.gz",
        "/usr/share/man/man1/zqtool.1.gz",
    };
    EXPECT_EQ(files, expected);

    // Unpacked anywhere, the packaged command runs.
    TemporaryFolder unpacked;
    ASSERT_EQ(RunShellCommand("dpkg-deb -x " + ShellQuoted(package.string()) + " " +
                              ShellQuoted(unpacked.String()))
                  .exitCode,
              0);
    const CommandResult version =
        RunShellCommand(ShellQuoted((unpacked / "usr/bin/zqgraph").string()) + " --version");
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, "zqgraph " ZQ_VERSION "\n");

    // Every library the packaged programs load comes from a package it depends on.
    std::set<std::string> libraries;
    for (const char* program : {"usr/lib/zqgraph/zqgraph", "usr/bin/zqtool"}) {
        for (const std::string& library : NeededLibraries(unpacked / program)) {
            libraries.insert(library);
        }
    }
    EXPECT_FALSE(libraries.empty());
    for (const std::string& library : libraries) {
        SCOPED_TRACE(library);
        const std::set<std::string> owners = PackagesHolding(library);
        ASSERT_FALSE(owners.empty());
        bool named = false;
        for (const std::string& owner : owners) named = named || depends.count(owner) == 1;
        EXPECT_TRUE(named) << fields["Depends"];
    }
}

}  // namespace
