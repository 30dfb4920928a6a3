// The key scripts and commands that README.md and docs/teaching.md print, run
// as printed: each must still lead where the text says, to the pictures and
// the output shown there.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/window_picture.hpp"
#include "platform/colour.hpp"
#include "support/png_reading.hpp"
#include "support/program_session.hpp"
#include "support/shell_command.hpp"

#ifdef ZQ_SOURCE_DIR
namespace {

using testing_support::CommandResult;
using testing_support::ProgramFolder;
using testing_support::ReadPng;
using testing_support::RunShellCommand;
using testing_support::SessionResult;
using testing_support::ShellQuoted;

std::string SourceText(const std::string& name) {
    std::ifstream in(std::filesystem::path(ZQ_SOURCE_DIR) / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The key script quoted as ZQ_KEYS='...' first after the heading.
std::string QuotedKeys(const std::string& text, const std::string& heading) {
    const std::string opening = "ZQ_KEYS='";
    const std::size_t section = text.find(heading);
    if (section == std::string::npos) return "";
    const std::size_t start = text.find(opening, section);
    if (start == std::string::npos) return "";
    const std::size_t keys = start + opening.size();
    return text.substr(keys, text.find('\'', keys) - keys);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A document's picture must be the snapshot stretched to 4:3 as the window
// stretches it, colour for colour.
void ExpectPictureShows(const std::string& pictureFile, const host::Snapshot& snapshot) {
    const auto picture = ReadPng((std::filesystem::path(ZQ_SOURCE_DIR) / pictureFile).string());
    ASSERT_TRUE(picture) << pictureFile;
    ASSERT_EQ(picture->width, host::kPictureBaseWidth);
    ASSERT_EQ(picture->height, host::kPictureBaseHeight);
    const platform::Image stretched = host::StretchedPicture(
        snapshot.image, host::kPictureBaseWidth, host::kPictureBaseHeight);
    int differing = 0;
    for (int y = 0; y < picture->height; ++y) {
        for (int x = 0; x < picture->width; ++x) {
            const platform::Rgb colour = platform::kPalette.at(
                stretched[static_cast<std::size_t>(y) * picture->width + x]);
            const std::uint32_t shown = (colour.red << 16) | (colour.green << 8) | colour.blue;
            if (picture->At(x, y) != shown) ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << pictureFile << " is not what the session shows";
}

class DocumentedSessions : public ProgramFolder {
protected:
    CommandResult RunTool(const std::string& arguments) const {
        return RunShellCommand("cd " + ShellQuoted(Path(".").string()) + " && " +
                               ShellQuoted(ZQ_TOOL) + " " + arguments);
    }
};

TEST_F(DocumentedSessions, TheReadmesFirstGraphEndsOnItsPicture) {
    const std::string keys = QuotedKeys(SourceText("README.md"), "## A first graph");
    ASSERT_NE(keys, "");
    const SessionResult result = Run(keys);
    EXPECT_EQ(result.exitCode, 0) << result.errorOutput;
    // The README names the picture shots/0007.png.
    ASSERT_GE(result.snapshots.size(), 7u);
    const host::Snapshot& plot = result.snapshots[6];
    EXPECT_FALSE(plot.textMode);
    ExpectPictureShows("docs/first-graph.png", plot);
}

// The lesson's script makes LESSON1.ZQN and leaves DEFAULT alone; its last
// plot is the page's picture; zqtool prints the page's tables from that file
// and takes the page's render commands.
TEST_F(DocumentedSessions, TheLessonsScriptMakesTheSetItsPictureAndTablesShow) {
    const std::string lesson = SourceText("docs/teaching.md");
    const std::string keys = QuotedKeys(lesson, "## 7.");
    ASSERT_NE(keys, "");
    const SessionResult result = Run(keys);
    ASSERT_EQ(result.exitCode, 0) << result.errorOutput;
    ASSERT_TRUE(Exists("LESSON1.ZQN"));
    EXPECT_EQ(ReadBytes("DEFAULT.ZQN"), ReadBytes("STANDARD.ZQN"));
    const host::Snapshot* plot = nullptr;
    for (const host::Snapshot& snapshot : result.snapshots) {
        if (!snapshot.textMode) plot = &snapshot;
    }
    ASSERT_NE(plot, nullptr);
    ExpectPictureShows("docs/lesson-plot.png", *plot);

    std::filesystem::copy_file(Path("LESSON1.ZQN"), Path("LESSON2.ZQN"));
    const std::vector<std::string> lines = Lines(lesson);
    int tables = 0;
    int renders = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("$ zqtool ", 0) == 0) {
            SCOPED_TRACE(lines[i]);
            std::string shown;
            for (std::size_t j = i + 1; j < lines.size() && lines[j].rfind("```", 0) != 0; ++j) {
                shown += lines[j] + "\n";
            }
            const CommandResult printed = RunTool(lines[i].substr(9));
            EXPECT_EQ(printed.exitCode, 0) << printed.err;
            EXPECT_EQ(printed.out, shown);
            ++tables;
        } else if (lines[i].rfind("zqtool render ", 0) == 0) {
            // The shell would take a comment to the end of the whole command.
            std::string command = lines[i].substr(7, lines[i].find(" #") - 7);
            while (!command.empty() && command.back() == '\\' && i + 1 < lines.size()) {
                command += "\n" + lines[++i];
            }
            SCOPED_TRACE(command);
            const CommandResult rendered = RunTool(command);
            EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
            ++renders;
        }
    }
    EXPECT_GT(tables, 0);
    EXPECT_GT(renders, 0);
}

}  // namespace
#endif
