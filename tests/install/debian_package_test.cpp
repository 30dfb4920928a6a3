// make deb's package, built with CPack from this build and read back with
// dpkg-deb: its name, its control fields, the files it installs, its licence
// and changelog, and what lintian makes of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

// Strips spaces and newlines, but not tabs. Text of nothing else gives an empty string, which is
// why first is tested before last is used.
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
        // Cuts at the version's bracket, so "name (>= 1)" gives name. Without a bracket find
        // returns npos and substr takes the whole item.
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
        // A matching line ends like "(NEEDED) Shared library: [libc.so.6]". The tag is tested as
        // well as the brackets because other entries, such as SONAME, have brackets too.
        if (open != std::string::npos && from != std::string::npos && to > from) {
            names.push_back(line.substr(from + 1, to - from - 1));
        }
    }
    return names;
}

// The installed packages holding a file of that name, without architecture.
std::set<std::string> PackagesHolding(const std::string& library) {
    // Quoted so that the shell leaves the star alone and dpkg matches it against installed paths,
    // whatever folder the library is in.
    const CommandResult search = RunShellCommand("dpkg -S " + ShellQuoted("*/" + library));
    std::set<std::string> packages;
    std::istringstream lines(search.out);
    for (std::string line; std::getline(lines, line);) {
        // A line reads "libc6:amd64, libc6:i386: /path/libc.so.6". Cutting at colon and space
        // keeps the architectures' colons; they go below, after the split at commas, and both
        // owners become the one entry libc6.
        const std::string owners = line.substr(0, line.find(": "));
        std::istringstream names(owners);
        for (std::string name; std::getline(names, name, ',');) {
            name = Trimmed(name);
            packages.insert(name.substr(0, name.find(':')));
        }
    }
    return packages;
}

// The package, built once: by ctest's test DebianPackageIsBuilt into the
// folder ZQ_DEBIAN_PACKAGE_DIR names, else here for the tests of one run.
// Unpacked once too.
class DebianPackage : public ::testing::Test {
protected:
    // Runs once, before the suite's first test. A failed build is only noted in buildReport_, for
    // SetUp to report in each test.
    static void SetUpTestSuite() {
        output_ = new TemporaryFolder;
        unpacked_ = new TemporaryFolder;
        // With the variable set nothing is built here, but both temporary folders are still made,
        // since unpacking needs one of them.
        if (const char* built = std::getenv("ZQ_DEBIAN_PACKAGE_DIR")) {
            packageFolder_ = built;
            buildReport_ = "built by the test DebianPackageIsBuilt";
            return;
        }
        packageFolder_ = output_->Path();
        const CommandResult built = RunShellCommand(
            ShellQuoted(ZQ_CPACK) + " -G DEB --config " +
            ShellQuoted(std::string(ZQ_BUILD_DIR) + "/CPackConfig.cmake") + " -B " +
            ShellQuoted(output_->String()));
        buildReport_ = built.out + built.err;
        // SetUp looks for this prefix at the start of the report, so the wording must stay the
        // same in both places.
        if (built.exitCode != 0) buildReport_ = "cpack failed: " + buildReport_;
    }
    static void TearDownTestSuite() {
        delete output_;
        output_ = nullptr;
        delete unpacked_;
        unpacked_ = nullptr;
    }

    // The tools are looked for before the build's result, so a machine without them skips the
    // tests even where cpack failed too.
    void SetUp() override {
        for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "dpkg", "readelf"}) {
            if (!HaveProgram(tool)) {
                GTEST_SKIP() << tool << " is missing (Debian packages dpkg, dpkg-dev, binutils)";
            }
        }
        ASSERT_EQ(buildReport_.rfind("cpack failed", 0), std::string::npos) << buildReport_;
        architecture_ = Trimmed(RunShellCommand("dpkg --print-architecture").out);
        // The literals are joined at compile time, so ZQ_VERSION must be a string literal. Naming
        // version and architecture keeps another package in the same folder from being taken for
        // this one.
        const std::string name = "zqgraph_" ZQ_VERSION "_" + architecture_ + ".deb";
        package_ = packageFolder_ / name;
        ASSERT_TRUE(fs::exists(package_)) << name << "\n" << buildReport_;
        // SetUp runs before each test but the folder is shared: empty means that the package is
        // not unpacked yet. With -x only the files are written; nothing is installed and no
        // package script runs.
        if (fs::is_empty(unpacked_->Path())) {
            ASSERT_EQ(RunShellCommand("dpkg-deb -x " + ShellQuoted(package_.string()) + " " +
                                      ShellQuoted(unpacked_->String()))
                          .exitCode,
                      0);
        }
    }

    // Asked for a single field, dpkg-deb -f prints its value without the name. A field the package
    // lacks gives an empty string.
    std::string Field(const std::string& field) const {
        return Trimmed(
            RunShellCommand("dpkg-deb -f " + ShellQuoted(package_.string()) + " " + field).out);
    }

    // The package's names in its Depends field.
    std::set<std::string> Depends() const { return DependedOn(Field("Depends")); }
    // The path must be relative: one with a leading slash would replace the temporary folder and
    // point into the running system.
    fs::path Unpacked(const std::string& path) const { return unpacked_->Path() / path; }

    // The static members last for the whole suite, because gtest makes a new fixture object for
    // each test; architecture_ and package_ are therefore set again in SetUp.
    static TemporaryFolder* output_;
    static fs::path packageFolder_;
    static TemporaryFolder* unpacked_;
    static std::string buildReport_;
    std::string architecture_;
    fs::path package_;
};

TemporaryFolder* DebianPackage::output_ = nullptr;
TemporaryFolder* DebianPackage::unpacked_ = nullptr;
fs::path DebianPackage::packageFolder_;
std::string DebianPackage::buildReport_;

TEST_F(DebianPackage, TheControlFieldsNameThePackageThisBuildAndItsMaintainer) {
    const struct {
        const char* field;
        // clang-format off
        std::string value;  // empty: any value but none
    } cases[] = {
        {"Package", "zqgraph"},         {"Version", ZQ_VERSION}, {"Architecture", architecture_},
        {"Section", ""},                {"Maintainer", ""},      {"Description", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        if (c.value.empty()) {
            EXPECT_FALSE(Field(c.field).empty());
        } else {
            EXPECT_EQ(Field(c.field), c.value);
        }
    }
}

// The window, the pictures and the stroked fonts read at run time; never a
// development package.
TEST_F(DebianPackage, DependsOnWhatTheProgramsLoadAndNoDevelopmentPackage) {
    const std::set<std::string> depends = Depends();
    for (const char* needed :
         {"libc6", "libstdc++6", "libsdl2-2.0-0", "libpng16-16", "hershey-fonts-data"}) {
        EXPECT_EQ(depends.count(needed), 1u) << needed << " in " << Field("Depends");
    }
    for (const std::string& dependency : depends) {
        EXPECT_EQ(dependency.find("-dev"), std::string::npos) << dependency;
    }
}

TEST_F(DebianPackage, InstallsTheProgramTreeUnderUsrOwnedByRoot) {
    const CommandResult listing = RunShellCommand("dpkg-deb -c " + ShellQuoted(package_.string()));
    ASSERT_EQ(listing.exitCode, 0) << listing.err;
    std::set<std::string> files;
    std::istringstream lines(listing.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string mode, owner, size, date, time, path;
        // The columns are those of tar. A link's target would come after the path and is left
        // unread.
        words >> mode >> owner >> size >> date >> time >> path;
        EXPECT_EQ(owner, "root/root") << line;
        EXPECT_EQ(path.rfind("./usr/", 0), 0u) << line;
        // A leading '-' in the mode marks a regular file, so folders and links are not collected;
        // substr drops the dot of "./usr/bin/zqtool".
        if (mode[0] == '-') files.insert(path.substr(1));
    }
    const std::set<std::string> expected = {
        "/usr/bin/zqgraph",
        "/usr/bin/zqtool",
        "/usr/lib/zqgraph/zqgraph",
        "/usr/lib/zqgraph/shipped/ZQCAL.DAT",
        "/usr/lib/zqgraph/shipped/ZQ_INTRO.TXT",
        "/usr/lib/zqgraph/shipped/ZQ_INSTR.TXT",
        "/usr/share/applications/zqgraph.desktop",
        "/usr/share/doc/zqgraph/copyright",
        "/usr/share/doc/zqgraph/changelog.gz",
        "/usr/share/icons/hicolor/scalable/apps/zqgraph.svg",
        "/usr/share/man/man1/zqgraph.1.gz",
        "/usr/share/man/man1/zqtool.1.gz",
    };
    // Whole sets are compared, so a file too many fails like a missing one, and a change to what
    // is installed needs the same change in the list above.
    EXPECT_EQ(files, expected);
}

TEST_F(DebianPackage, TheUnpackedCommandRunsWhereverItIs) {
    const CommandResult version = RunShellCommand(
        ShellQuoted(Unpacked("usr/bin/zqgraph").string()) + " --version");
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, "zqgraph " ZQ_VERSION "\n");
}

TEST_F(DebianPackage, EveryLibraryItsProgramsLoadComesFromAPackageItDependsOn) {
    const std::set<std::string> depends = Depends();
    std::set<std::string> libraries;
    for (const char* program : {"usr/lib/zqgraph/zqgraph", "usr/bin/zqgraph", "usr/bin/zqtool"}) {
        for (const std::string& library : NeededLibraries(Unpacked(program))) {
            libraries.insert(library);
        }
    }
    // The loop below would pass without checking anything if no library was found.
    EXPECT_FALSE(libraries.empty());
    for (const std::string& library : libraries) {
        SCOPED_TRACE(library);
        const std::set<std::string> owners = PackagesHolding(library);
        // dpkg knows only installed packages, so each library must be installed where the test
        // runs.
        ASSERT_FALSE(owners.empty());
        bool named = false;
        // Several packages may hold a file of the same name; one of them in Depends is enough.
        for (const std::string& owner : owners) named = named || depends.count(owner) == 1;
        EXPECT_TRUE(named) << Field("Depends");
    }
}

TEST_F(DebianPackage, LintianFindsNoErrors) {
    if (!HaveProgram("lintian")) GTEST_SKIP() << "lintian is missing (Debian package lintian)";
    // Warnings are let through, as --fail-on error ties the exit code to errors. Lifting the
    // display limit keeps repeated tags in the output.
    const CommandResult checked = RunShellCommand(
        "lintian --fail-on error --no-tag-display-limit " + ShellQuoted(package_.string()));
    EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
    std::istringstream lines(checked.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
    }
}

// The licence of the project, and of the font data the web page bundles, and
// a changelog whose newest entry is this version, signed by the maintainer.
TEST_F(DebianPackage, CarriesTheLicencesAndAChangelogOfThisVersion) {
    const fs::path doc = Unpacked("usr/share/doc/zqgraph");
    const std::string copyright = testing_support::FileContent(doc / "copyright");
    const std::string maintainer = Field("Maintainer");
    EXPECT_NE(copyright.find("\nUpstream-Contact: " + maintainer + "\n"), std::string::npos);
    EXPECT_NE(
        copyright.find("\nFiles: *\nCopyright: 2026 The zqgraph developers\nLicense: Expat\n"),
        std::string::npos)
        << copyright;
    // The licence's own words, as LICENSE holds them, in the copyright file's layout.
    std::istringstream licence(testing_support::FileContent(ZQ_SOURCE_DIR "/LICENSE"));
    std::string line;
    // Skips what precedes the permission text and leaves its first line in line.
    while (std::getline(licence, line) && line.rfind("Permission", 0) != 0) {}
    // The body comes before the next getline, so the line found above is checked too. A last line
    // without a line break is also checked, since the stream fails only on the read after it.
    for (; licence; std::getline(licence, line)) {
        if (line.empty()) continue;
        EXPECT_NE(copyright.find("\n " + line + "\n"), std::string::npos) << line;
    }
    for (const char* needed :
         {"\nLicense: hershey-license\n", "A. V. Hershey", "James Hurt", "public domain"}) {
        EXPECT_NE(copyright.find(needed), std::string::npos) << needed;
    }

    const std::string changelog = (doc / "changelog.gz").string();
    const CommandResult header = RunShellCommand("gzip -dc " + ShellQuoted(changelog) +
                                                 " | head -1");
    EXPECT_EQ(header.out, "zqgraph (" ZQ_VERSION ") unstable; urgency=medium\n");
    // Comes after the checks that do not need this tool, so they have run even where it is
    // missing.
    if (!HaveProgram("dpkg-parsechangelog")) GTEST_SKIP() << "dpkg-parsechangelog is missing";
    // With -l - the changelog is read from standard input, and -S prints one field of the newest
    // entry; the field's name is appended below.
    const std::string parse = "gzip -dc " + ShellQuoted(changelog) +
                              " | dpkg-parsechangelog -l - -S ";
    EXPECT_EQ(RunShellCommand(parse + "Version").out, ZQ_VERSION "\n");
    EXPECT_EQ(RunShellCommand(parse + "Maintainer").out, maintainer + "\n");
}

}  // namespace
