// zqtool render's failures and its output: one line and nothing written for
// every wrong call, and the picture replaced as the program replaces its own
// files, whatever the folder, a kill or a second render.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/fat_folder.hpp"
#include "support/render_fixture.hpp"

#ifdef ZQ_TOOL

namespace {

using namespace render_tests;

// ---------------------------------------------------------------------------
// Failures: one line on standard error, exit 1 for a file, 2 for a wrong
// call, and nothing written.

TEST_F(Render, EveryWrongCallAndUnreadableFileEndsWithOneLineAndWritesNothing) {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    WriteBytes("SET.ZQN", Encoded(set));
    WriteBytes("SHORT.ZQN", std::vector<std::uint8_t>(2084, 1));
    WriteBytes("SHORT.DAT", std::vector<std::uint8_t>(143, 1));
    std::filesystem::create_directory(Path("FOLDER.ZQN"));
    std::filesystem::create_directory(Path("out.png"));
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string says;
        // clang-format off
    } cases[] = {
        {{"MISSING.ZQN", "--plot", "N", "-o", "p.png"}, 1, "MISSING.ZQN: cannot open"},
        {{"SHORT.ZQN", "--plot", "N", "-o", "p.png"}, 1, "2084 bytes, shorter"},
        {{"FOLDER.ZQN", "--plot", "N", "-o", "p.png"}, 1, "is a folder"},
        {{"/dev/null", "--plot", "N", "-o", "p.png"}, 1, "not a regular file"},
        {{"SET.ZQN", "--plot", "N", "--calibration", "NONE.DAT", "-o", "p.png"}, 1, "NONE.DAT: cannot open"},
        {{"SET.ZQN", "--plot", "N", "--calibration", "SHORT.DAT", "-o", "p.png"}, 1,
         "143 bytes, shorter than a calibration record"},
        {{"SET.ZQN", "--plot", "N", "-o", "out.png"}, 1, "out.png: cannot be written: it is a folder"},
        {{"SET.ZQN", "--plot", "N", "-o", "no/such/folder/p.svg"}, 1, "cannot be written"},
        {{"SET.ZQN", "--plot", "N", "-o", "SET.ZQN/p.pdf"}, 1, "cannot be written"},
        {{"SET.ZQN", "--plot", "K", "-o", "p.png"}, 2, "unknown plot letter K"},
        {{"SET.ZQN", "--plot", "LM", "-o", "p.png"}, 2, "unknown plot letter LM"},
        {{"SET.ZQN", "-o", "p.png"}, 2, "no plot"},
        {{"SET.ZQN", "--plot", "N"}, 2, "no output"},
        {{"--plot", "N", "-o", "p.png"}, 2, "no function file"},
        {{"SET.ZQN", "SET.ZQN", "--plot", "N", "-o", "p.png"}, 2, "one function file only"},
        {{"SET.ZQN", "--plot", "N", "--plot", "L", "-o", "p.pdf"}, 2, "one --plot only but on a --page"},
        {{"SET.ZQN", "--plot", "N", "--page", "a5", "-o", "p.pdf"}, 2, "--page a5: a4 or letter"},
        {{"SET.ZQN", "--plot", "N", "--page", "a4", "-o", "p.png"}, 2, "--page is for PDF and SVG"},
        {{"SET.ZQN", "--plot", "N", "--title", "Sheet", "-o", "p.pdf"}, 2, "--title is for a --page"},
        {{"SET.ZQN", "--plot", "L", "--plot", "M", "--plot", "N", "--page", "a4", "-o", "p.svg"}, 2,
         "3 plots take 2 pages with tick numbers 2 mm tall (2 a page), and an SVG holds one"},
        {{"SET.ZQN", "--plot", "N", "--page", "a4", "--title", "a\x07" "b", "-o", "p.svg"}, 2,
         "--title: a control character, U+0007"},
        {{"SET.ZQN", "--plot", "N", "--page", "a4", "--title", "caf\xe9", "-o", "p.pdf"}, 2,
         "--title: not UTF-8"},
        {{"SET.ZQN", "--plot", "N", "--page", "a4", "--title", "x \xf4\x8f\xbf\xbd", "-o", "p.pdf"}, 2,
         "--title: no installed font draws \xf4\x8f\xbf\xbd (U+10FFFD)"},
        {{"SET.ZQN", "--plot", "N", "--page"}, 2, "--page needs a value"},
        {{"SET.ZQN", "--plot", "N", "-o", "p.png", "--frame"}, 2, "unknown option --frame"},
        {{"SET.ZQN", "--plot", "N", "--polar", "--rect", "-o", "p.png"}, 2, "--polar and --rect"},
        {{"SET.ZQN", "--plot", "N", "--scale", "0", "-o", "p.png"}, 2, "--scale 0"},
        {{"SET.ZQN", "--plot", "N", "--scale", "9", "-o", "p.png"}, 2, "--scale 9"},
        {{"SET.ZQN", "--plot", "N", "--scale", "2x", "-o", "p.png"}, 2, "--scale 2x"},
        {{"SET.ZQN", "--plot", "N", "-o", "p.gif"}, 2, ".png, .svg or .pdf"},
        {{"SET.ZQN", "--plot", "N", "--raw", "-o", "p.svg"}, 2, "for PNG output"},
        {{"SET.ZQN", "--plot", "N", "--scale", "3", "-o", "p.pdf"}, 2, "for PNG output"},
        {{"SET.ZQN", "--plot", "N", "--raw", "--paper", "-o", "p.png"}, 2, "--raw"},
        {{"SET.ZQN", "--plot", "N", "-o"}, 2, "-o needs a value"},
        {{"SET.ZQN", "--calibration"}, 2, "--calibration needs a value"},
    };
    // clang-format on
    const std::vector<std::string> before = Entries();
    for (const auto& c : cases) {
        std::vector<std::string> args = {"render"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string call;
        for (const auto& arg : args) call += " " + arg;
        SCOPED_TRACE(call);
        const auto result = RunTool(args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(Entries(), before);
        EXPECT_TRUE(EntriesOf(Path("out.png")).empty());
    }
}

// A write that stops half-way leaves the old picture and no new file.
TEST_F(Render, AnOutputThatCannotBeWrittenInFullLeavesTheOldFileAsItWas) {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    WriteBytes("SET.ZQN", Encoded(set));
    const struct {
        std::string output;
        std::vector<std::string> options;
    } cases[] = {{"old.png", {"--raw"}}, {"old.png", {}}, {"old.svg", {}}, {"old.pdf", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output + (c.options.empty() ? "" : " --raw"));
        WriteText(c.output, "the picture of last week");
        const std::vector<std::string> before = Entries();
        std::vector<std::string> args = {"render", "SET.ZQN", "--plot", "N", "-o", c.output};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // 512 bytes: less than any of the pictures.
        const auto result = RunShellCommand("ulimit -f 1 && " + ToolCommand(args));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find(c.output + ": cannot be written"), std::string::npos)
            << result.err;
        EXPECT_EQ(FileContent(Path(c.output)), "the picture of last week");
        EXPECT_EQ(Entries(), before);
        // Without the limit the same call replaces it.
        EXPECT_EQ(RunTool(args).exitCode, 0);
        EXPECT_NE(FileContent(Path(c.output)), "the picture of last week");
        EXPECT_EQ(Entries(), before);
    }
}

// ---------------------------------------------------------------------------
// The output: replaced as the program replaces its own files, whatever its
// name, and never left half-made or beside a temporary.

// Root passes every permission bit, so a write-protected file only shows
// as such to others.
#define SKIP_AS_ROOT() \
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores permission bits"

class RenderOutput : public Render {
protected:
    void SetUp() override {
        Render::SetUp();
        model::FunctionSet set{};
        model::SetStandardValues(set);
        WriteBytes("SET.ZQN", Encoded(set));
        start_ = Entries();
    }
    // The folder's entries as they were at the start, with these added.
    std::vector<std::string> StartWith(const std::vector<std::string>& added) const {
        std::vector<std::string> entries = start_;
        entries.insert(entries.end(), added.begin(), added.end());
        std::sort(entries.begin(), entries.end());
        return entries;
    }
    static CommandResult RenderTo(const std::string& output) {
        return RunTool({"render", "SET.ZQN", "--plot", "N", "--scale", "1", "-o", output});
    }
    mode_t ModeOf(const std::string& name) const {
        struct stat info {};
        EXPECT_EQ(::lstat(Path(name).c_str(), &info), 0) << name;
        return info.st_mode & 07777;
    }
    // Whether the file holds a whole picture of its kind.
    bool IsPicture(const std::string& name) const {
        const std::string bytes = FileContent(Path(name));
        if (bytes.starts_with("\x89PNG")) return ReadPng(Path(name).string()).has_value();
        if (bytes.starts_with("%PDF")) return bytes.find("%%EOF") != std::string::npos;
        return bytes.find("<svg") != std::string::npos && bytes.find("</svg>") != std::string::npos;
    }

private:
    std::vector<std::string> start_;
};

// Many renders, each a process of its own.
class RenderRuns : public RenderOutput {};

TEST_F(RenderOutput, TheEndingCountsInAnyCase) {
    const struct {
        std::string output, begins;
    } cases[] = {
        {"caps.PNG", "\x89PNG"}, {"mixed.Png", "\x89PNG"}, {"v.SVG", "<?xml"}, {"v.Pdf", "%PDF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const auto result = RunTool({"render", "SET.ZQN", "--plot", "N", "-o", c.output});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(FileContent(Path(c.output)).starts_with(c.begins));
        EXPECT_TRUE(IsPicture(c.output));
    }
}

// A FAT memory stick refuses a hidden name longer than 255 bytes as not
// permitted: every OUT name it takes still gets the picture, and nothing else
// is left there.
TEST_F(RenderOutput, OnAFatStickEveryNameItTakesGetsThePicture) {
    const testing_support::FatFolder stick;
    if (!stick.WhyNot().empty()) GTEST_SKIP() << stick.WhyNot();
    for (const std::size_t length : {8u, 248u, 252u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'p') + ".png";
        const auto result = RenderTo((stick.Path() / name).string());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(ReadPng((stick.Path() / name).string()).has_value());
        EXPECT_EQ(EntriesOf(stick.Path()), std::vector<std::string>{name});
        std::filesystem::remove(stick.Path() / name);
    }
}

TEST_F(RenderOutput, AReplacedPictureKeepsItsMode) {
    for (const mode_t mode : {0600u, 0640u, 0664u}) {
        SCOPED_TRACE(mode);
        WriteText("old.png", "the picture of last week");
        ASSERT_EQ(::chmod(Path("old.png").c_str(), mode), 0);
        const auto result = RenderTo("old.png");
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(IsPicture("old.png"));
        EXPECT_EQ(ModeOf("old.png"), mode);
    }
    EXPECT_EQ(Entries(), StartWith({"old.png"}));
}

// In a folder the user may write to, as the program's own saves refuse it.
TEST_F(RenderOutput, AWriteProtectedPictureOrFolderIsRefusedAndKept) {
    SKIP_AS_ROOT();
    WriteText("kept.png", "the picture of last week");
    ASSERT_EQ(::chmod(Path("kept.png").c_str(), 0444), 0);
    const std::vector<std::string> before = Entries();
    const auto result = RenderTo("kept.png");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "zqtool: kept.png: cannot be written: it is write-protected\n");
    EXPECT_EQ(FileContent(Path("kept.png")), "the picture of last week");
    EXPECT_EQ(ModeOf("kept.png"), 0444u);
    EXPECT_EQ(Entries(), before);
    // A folder that takes no new file, the same.
    std::filesystem::create_directory(Path("locked"));
    WriteText("locked/old.png", "old");
    ASSERT_EQ(::chmod(Path("locked").c_str(), 0555), 0);
    for (const std::string output : {"locked/old.png", "locked/new.png"}) {
        const auto refused = RenderTo(output);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, "zqtool: " + output + ": cannot be written: Permission denied\n");
    }
    ASSERT_EQ(::chmod(Path("locked").c_str(), 0755), 0);
    EXPECT_EQ(FileContent(Path("locked/old.png")), "old");
    EXPECT_EQ(EntriesOf(Path("locked")), std::vector<std::string>{"old.png"});
}

TEST_F(RenderOutput, AnyNameTheFolderTakesIsWritten) {
    for (const std::size_t length : {248u, 251u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".png";
        for (int run = 0; run < 2; ++run) {
            const auto result = RenderTo(name);
            EXPECT_EQ(result.exitCode, 0) << result.err;
        }
        EXPECT_TRUE(IsPicture(name));
        EXPECT_EQ(Entries(), StartWith({name}));
        Remove(name);
    }
    const auto result = RenderTo(std::string(252, 'n') + ".png");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("cannot be written: File name too long"), std::string::npos)
        << result.err;
    EXPECT_EQ(Entries(), StartWith({}));
}

// A worksheet's figure linked into place stays linked and shows the plot.
TEST_F(RenderOutput, ALinkedPictureIsWrittenThroughAndTheLinkStays) {
    std::filesystem::create_directory(Path("sheet"));
    WriteText("sheet/figure.png", "old");
    std::filesystem::create_symlink("sheet/figure.png", Path("plot.png"));
    const auto result = RenderTo("plot.png");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(std::filesystem::read_symlink(Path("plot.png")), "sheet/figure.png");
    EXPECT_TRUE(IsPicture("sheet/figure.png"));
    EXPECT_EQ(Entries(), StartWith({"plot.png", "sheet"}));
    EXPECT_EQ(EntriesOf(Path("sheet")), std::vector<std::string>{"figure.png"});
}

// Killed at any moment, a render leaves the old picture or the new one,
// whole, and nothing beside it.
TEST_F(RenderRuns, AKillAtAnyMomentLeavesTheOldPictureOrTheNewOneAndNothingElse) {
    const char* const args[] = {ZQ_TOOL,   "render", "SET.ZQN", "--plot",   "N",
                                "--scale", "1",      "-o",      "plot.png", nullptr};
    const auto start = [&] {
        pid_t child = -1;
        EXPECT_EQ(::posix_spawn(&child, ZQ_TOOL, nullptr, nullptr, const_cast<char* const*>(args),
                                environ),
                  0);
        return child;
    };
    const auto statusOf = [](pid_t child) {
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        return status;
    };
    using Clock = std::chrono::steady_clock;
    // How long a whole render takes here, measured again and again as the
    // machine gets busier or quieter: the kills fall on its last half, where
    // the picture is written.
    std::chrono::microseconds whole{0};
    const auto measure = [&] {
        const auto began = Clock::now();
        ASSERT_EQ(statusOf(start()), 0);
        whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - began);
    };
    // The render's orphans come to this process, to be waited for; on a busy
    // machine one may take a second or more to end.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const auto EveryOrphanEnded = [] {
        for (int wait = 0; wait < 60000; ++wait) {
            int status = 0;
            const pid_t ended = ::waitpid(-1, &status, WNOHANG | __WALL);
            if (ended < 0 && errno == ECHILD) return true;
            if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    std::mt19937 random(20);
    std::uniform_real_distribution<double> moment(0.5, 1.2);
    int killed = 0;
    for (int run = 0; run < 200; ++run) {
        if (run % 5 == 0) measure();
        WriteText("plot.png", "the picture of last week");
        const pid_t child = start();
        std::this_thread::sleep_for(whole * moment(random));
        ::kill(child, SIGKILL);
        const int status = statusOf(child);
        killed += WIFSIGNALED(status);
        // A step begun ends after the kill, in a process of its own: what
        // is left is told once every process of the render has ended.
        ASSERT_TRUE(EveryOrphanEnded()) << "a process of run " << run << " is still running";
        ASSERT_EQ(Entries(), StartWith({"plot.png"})) << "run " << run;
        const std::string bytes = FileContent(Path("plot.png"));
        if (bytes != "the picture of last week") {
            ASSERT_TRUE(ReadPng(Path("plot.png").string()).has_value()) << "run " << run;
        }
    }
    EXPECT_GT(killed, 50) << "too few renders were killed to tell";
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// Renders to one output at once: one of them wins, whole.
TEST_F(RenderRuns, RendersToOneOutputAtOnceLeaveOneWholePicture) {
    std::string command = "status=0; for i in 1 2 3 4 5 6 7 8; do ";
    command += ToolCommand({"render", "SET.ZQN", "--plot", "N", "--scale", "1", "-o", "plot.png"});
    command +=
        " & pids+=($!); done; for p in \"${pids[@]}\"; do wait $p || status=1; done; exit $status";
    for (int round = 0; round < 5; ++round) {
        const auto result = RunShellCommand("bash -c " + ShellQuoted(command));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(ReadPng(Path("plot.png").string()).has_value());
        EXPECT_EQ(Entries(), StartWith({"plot.png"}));
    }
}

}  // namespace

#endif  // ZQ_TOOL
