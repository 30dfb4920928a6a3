// zqtool render, run as the built program: its pictures against what the plot
// screen showed in a scripted session, and every way a call can fail.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "golden/golden_cases.hpp"
#include "host/snapshot.hpp"
#include "model/function_set.hpp"
#include "platform/colour.hpp"
#include "support/fat_folder.hpp"
#include "support/png_reading.hpp"
#include "support/program_session.hpp"
#include "support/shell_command.hpp"
#include "support/temporary_folder.hpp"

#ifdef ZQ_TOOL

namespace {

using testing_support::CommandResult;
using testing_support::EntriesOf;
using testing_support::FileContent;
using testing_support::ReadPng;
using testing_support::RgbPicture;
using testing_support::RunShellCommand;
using testing_support::ShellQuoted;

constexpr int kWidth = 640, kHeight = 350;

std::string ToolCommand(const std::vector<std::string>& args) {
    std::string command = ShellQuoted(ZQ_TOOL);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    return command;
}

CommandResult RunTool(const std::vector<std::string>& args) {
    return RunShellCommand(ToolCommand(args));
}

std::uint32_t RgbOf(int colour) {
    const platform::Rgb& rgb = platform::kPalette[static_cast<std::size_t>(colour)];
    return (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) | rgb.blue;
}

int Channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// How tall a vector picture of a plot is, 640 units wide: the screen's 4:3,
// or for a polar plot on the standard frame, where a world unit is 639 / 25
// pixels across and 349 / 17 down, as tall as makes its circles round.
double PictureHeightOf(char mode, bool calibrated) {
    return mode == 'P' && !calibrated ? kHeight * (639.0 / 25) / (349.0 / 17) : 480.0;
}

// The number after the text, as far as it reads as one.
double NumberAfter(const std::string& text, const std::string& before) {
    const std::size_t at = text.find(before);
    if (at == std::string::npos) return -1;
    return std::strtod(text.c_str() + at + before.size(), nullptr);
}

const golden::GoldenCase& CaseNamed(const std::string& name) {
    static const std::vector<golden::GoldenCase> cases = golden::GoldenCases();
    for (const auto& c : cases) {
        if (c.name == name) return c;
    }
    throw std::runtime_error("no golden case " + name);
}

std::vector<std::uint8_t> Encoded(const model::FunctionSet& set) {
    const auto image = model::EncodeFunctionSet(set);
    return {image.begin(), image.end()};
}

class Render : public testing_support::ProgramFolder {
protected:
    // The pictures the plot screen showed for L, M, N and O of the set.
    std::vector<platform::Image> ProgramPlots(const model::FunctionSet& set,
                                              const golden::GoldenCase& c) {
        WriteBytes("DEFAULT.ZQN", Encoded(set));
        if (c.calibration) WriteBytes("ZQCAL.DAT", *c.calibration);
        const auto result = Run("l<Enter>m<Enter>n<Enter>o<Enter>h");
        std::vector<platform::Image> plots;
        bool pastTitle = false;  // the title is not a plot
        for (const host::Snapshot& s : result.snapshots) {
            pastTitle = pastTitle || s.textMode;
            if (pastTitle && !s.textMode) plots.push_back(s.image);
        }
        return plots;
    }

    // The palette picture of the set's plot, as --raw writes it.
    platform::Image RawPlot(const std::string& setFile, const std::string& letter,
                            const std::vector<std::string>& options = {}) {
        std::vector<std::string> args = {"render", setFile, "--plot", letter,
                                         "--raw",  "-o",    "raw.png"};
        args.insert(args.end(), options.begin(), options.end());
        const auto result = RunTool(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const auto picture = ReadPng("raw.png");
        platform::Image image;
        if (!picture) return image;
        for (const std::uint32_t rgb : picture->pixels) {
            int colour = 0;
            while (colour < 16 && RgbOf(colour) != rgb) ++colour;
            image.push_back(static_cast<std::uint8_t>(colour));
        }
        std::filesystem::remove("raw.png");
        return image;
    }

    std::vector<std::string> Entries() const { return EntriesOf(Path("")); }
};

// ---------------------------------------------------------------------------
// --raw: the plot screen's own snapshot.

class RawPicture : public Render, public ::testing::WithParamInterface<std::string> {};

TEST_P(RawPicture, IsThePlotScreensSnapshotForEveryPlotInBothModes) {
    const golden::GoldenCase& c = CaseNamed(GetParam());
    const testing_support::TemporaryFolder expected;
    for (const char mode : {'R', 'P'}) {
        SCOPED_TRACE(mode);
        model::FunctionSet set = c.set;
        set.coordMode = mode;
        const std::vector<platform::Image> plots = ProgramPlots(set, c);
        ASSERT_EQ(plots.size(), 4u);
        // L and M from a file of the other mode, turned by the option.
        model::FunctionSet other = set;
        other.coordMode = mode == 'R' ? 'P' : 'R';
        WriteBytes("OTHER.ZQN", Encoded(other));
        const std::string calibrationBefore = FileContent(Path("ZQCAL.DAT"));
        Remove("out");
        std::filesystem::create_directory(Path("out"));
        const std::vector<std::string> before = Entries();
        const std::string letters = "LMNO";
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const std::string letter(1, letters[i]);
            SCOPED_TRACE(letter);
            const std::string out = "out/" + letter + ".png";
            std::vector<std::string> args = {"render"};
            if (i < 2) {
                args.insert(args.end(), {"OTHER.ZQN", mode == 'R' ? "--rect" : "--polar"});
            } else {
                args.push_back("DEFAULT.ZQN");
            }
            args.insert(args.end(), {"--plot", letter, "--raw", "-o", out});
            if (c.calibration) args.insert(args.end(), {"--calibration", "ZQCAL.DAT"});
            const CommandResult result = RunTool(args);
            ASSERT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(result.err, "");
            const auto picture = ReadPng(Path(out).string());
            ASSERT_TRUE(picture.has_value());
            ASSERT_EQ(picture->width, kWidth);
            ASSERT_EQ(picture->height, kHeight);
            EXPECT_TRUE(picture->palette);
            int differences = 0;
            for (int p = 0; p < kWidth * kHeight; ++p) {
                differences += picture->pixels[p] != RgbOf(plots[i][p]);
            }
            EXPECT_EQ(differences, 0);
            // Byte for byte the snapshot file a scripted session writes.
            const auto snapshotFile = expected / (letter + mode + ".png");
            ASSERT_TRUE(host::WritePalettePng(plots[i], snapshotFile.string()));
            EXPECT_TRUE(FileContent(snapshotFile) == FileContent(Path(out)));
        }
        // Nothing written but the pictures.
        EXPECT_EQ(Entries(), before);
        EXPECT_EQ(EntriesOf(Path("out")),
                  (std::vector<std::string>{"L.png", "M.png", "N.png", "O.png"}));
        EXPECT_TRUE(FileContent(Path("ZQCAL.DAT")) == calibrationBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, RawPicture,
    ::testing::Values("standard", "calibrated", "damaged-calibration", "steep", "poles-f-over-g",
                      "even-roots-g-of-f", "value-999.999", "forms-h5", "forms-h8", "bad-codes",
                      "huge-window", "upside-down", "flat-window", "random-2"),
    [](const auto& info) {
        std::string name = info.param;
        std::replace_if(
            name.begin(), name.end(),
            [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

// ---------------------------------------------------------------------------
// SVG and PDF: the same picture as vectors.

// How far the drawn colour has gone from black towards the screen colour.
double Towards(std::uint32_t rgb, std::uint32_t target) {
    double dot = 0, length = 0;
    for (const int shift : {16, 8, 0}) {
        dot += Channel(rgb, shift) * Channel(target, shift);
        length += Channel(target, shift) * Channel(target, shift);
    }
    return dot / length;
}

// How closely a rasterised vector picture shows a palette picture.
struct Likeness {
    double shown = 0;      // lit pixels drawn at least half-way in their colour nearby
    double explained = 0;  // strongly drawn pixels that have a lit pixel nearby
    // How much better the drawing matches the screen in place than moved by
    // a pixel or two any way: above 1 when nothing is out of place.
    double inPlace = 0;
};

Likeness Compare(const platform::Image& screen, const RgbPicture& drawn) {
    const auto at = [&](int x, int y) {
        return drawn.pixels[static_cast<std::size_t>(y) * kWidth + x];
    };
    const auto screenAt = [&](int x, int y) {
        return screen[static_cast<std::size_t>(y) * kWidth + x];
    };
    const auto inside = [](int x, int y) { return x >= 0 && y >= 0 && x < kWidth && y < kHeight; };
    long lit = 0, shown = 0, strong = 0, explained = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int colour = screenAt(x, y);
            bool nearShown = false, nearLit = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!inside(x + dx, y + dy)) continue;
                    if (colour != 0 && Towards(at(x + dx, y + dy), RgbOf(colour)) >= 0.5)
                        nearShown = true;
                    if (screenAt(x + dx, y + dy) != 0) nearLit = true;
                }
            }
            if (colour != 0) {
                ++lit;
                shown += nearShown;
            }
            const std::uint32_t rgb = at(x, y);
            if (std::max({Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0)}) >= 0x80) {
                ++strong;
                explained += nearLit;
            }
        }
    }
    const auto agreement = [&](int dx, int dy) {
        double sum = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int colour = screenAt(x, y);
                if (colour != 0 && inside(x + dx, y + dy))
                    sum += Towards(at(x + dx, y + dy), RgbOf(colour));
            }
        }
        return sum;
    };
    double moved = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (dx != 0 || dy != 0) moved = std::max(moved, agreement(dx, dy));
        }
    }
    return {static_cast<double>(shown) / lit, static_cast<double>(explained) / strong,
            agreement(0, 0) / moved};
}

struct VectorCase {
    const char* set;
    char mode;
    const char* letter;
};

void PrintTo(const VectorCase& c, std::ostream* out) {
    *out << c.set << " " << c.mode << " " << c.letter;
}

class VectorPicture : public Render, public ::testing::WithParamInterface<VectorCase> {
protected:
    platform::Image Prepare() {
        const golden::GoldenCase& c = CaseNamed(GetParam().set);
        model::FunctionSet set = c.set;
        set.coordMode = GetParam().mode;
        WriteBytes("SET.ZQN", Encoded(set));
        if (c.calibration) {
            WriteBytes("CAL.DAT", *c.calibration);
            options_ = {"--calibration", "CAL.DAT"};
        }
        return RawPlot("SET.ZQN", GetParam().letter, options_);
    }
    CommandResult Vectors(const std::string& output) {
        std::vector<std::string> args = {"render",          "SET.ZQN", "--plot",
                                         GetParam().letter, "-o",      output};
        args.insert(args.end(), options_.begin(), options_.end());
        return RunTool(args);
    }
    void ExpectLike(const platform::Image& screen, const std::string& rasterised) {
        const auto drawn = ReadPng(rasterised);
        ASSERT_TRUE(drawn.has_value());
        ASSERT_EQ(drawn->width, kWidth);
        ASSERT_EQ(drawn->height, kHeight);
        const Likeness likeness = Compare(screen, *drawn);
        EXPECT_GE(likeness.inPlace, 1.2);
        EXPECT_GE(likeness.shown, 0.99);
        EXPECT_GE(likeness.explained, 0.995);
    }

    std::vector<std::string> options_;
};

TEST_P(VectorPicture, SvgDrawnAt640By350IsThePlotUpToAntiAliasing) {
    ASSERT_TRUE(testing_support::HaveProgram("rsvg-convert")) << "apt-get install librsvg2-bin";
    const platform::Image screen = Prepare();
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(kWidth * kHeight));
    const auto result = Vectors("plot.svg");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string svg = FileContent(Path("plot.svg"));
    EXPECT_NE(svg.find("width=\"640px\""), std::string::npos);
    EXPECT_NEAR(NumberAfter(svg, "height=\""), PictureHeightOf(GetParam().mode, !options_.empty()),
                0.01);
    const auto drawn = RunShellCommand("rsvg-convert -w 640 -h 350 -o drawn.png plot.svg");
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    ExpectLike(screen, Path("drawn.png").string());
}

TEST_P(VectorPicture, PdfOpensAsOne4By3PageThatDrawsThePlot) {
    ASSERT_TRUE(testing_support::HaveProgram("pdfinfo")) << "apt-get install poppler-utils";
    const platform::Image screen = Prepare();
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(kWidth * kHeight));
    const auto result = Vectors("plot.pdf");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto info = RunShellCommand("pdfinfo plot.pdf");
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Page size:       640 x "), std::string::npos) << info.out;
    EXPECT_NEAR(NumberAfter(info.out, "Page size:       640 x "),
                PictureHeightOf(GetParam().mode, !options_.empty()), 0.01);
    EXPECT_NE(info.out.find(std::string("Title:           SET.ZQN, plot ") + GetParam().letter),
              std::string::npos)
        << info.out;
    const auto drawn = RunShellCommand(
        "pdftoppm -png -singlefile -scale-to-x 640 -scale-to-y 350 plot.pdf drawn");
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    ExpectLike(screen, Path("drawn.png").string());
}

INSTANTIATE_TEST_SUITE_P(
    Plots, VectorPicture,
    ::testing::Values(VectorCase{"standard", 'R', "N"}, VectorCase{"standard", 'P', "N"},
                      VectorCase{"steep", 'R', "O"}, VectorCase{"even-roots", 'P', "M"},
                      VectorCase{"forms-h3", 'R', "N"}, VectorCase{"huge-window", 'R', "N"},
                      VectorCase{"damaged-calibration", 'P', "N"},
                      VectorCase{"calibrated", 'P', "O"}, VectorCase{"random-4", 'R', "N"}),
    [](const auto& info) {
        std::string name = std::string(info.param.set) + "_" + info.param.mode + "_" +
                           info.param.letter;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// ---------------------------------------------------------------------------
// PNG at 4:3 and for paper.

TEST_F(Render, PngIsTheScreenInBlocksAtScaleTimes640By480) {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    WriteBytes("SET.ZQN", Encoded(set));
    const platform::Image screen = RawPlot("SET.ZQN", "N");
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(kWidth * kHeight));
    const struct {
        std::vector<std::string> option;
        int scale;
    } cases[] = {{{}, 2}, {{"--scale", "1"}, 1}, {{"--scale", "3"}, 3}, {{"--scale", "8"}, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        std::vector<std::string> args = {"render", "SET.ZQN", "--plot", "N", "-o", "plot.png"};
        args.insert(args.end(), c.option.begin(), c.option.end());
        const auto result = RunTool(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto picture = ReadPng(Path("plot.png").string());
        ASSERT_TRUE(picture.has_value());
        ASSERT_EQ(picture->width, 640 * c.scale);
        ASSERT_EQ(picture->height, 480 * c.scale);
        int wrongRows = 0;
        for (int y = 0; y < picture->height; ++y) {
            // The screen row whose middle is nearest to this row's middle.
            const double middle = (y + 0.5) * kHeight / picture->height;
            const int row = static_cast<int>(std::floor(middle));
            bool same = true;
            for (int x = 0; x < picture->width && same; ++x) {
                same = picture->At(x, y) ==
                       RgbOf(screen[static_cast<std::size_t>(row) * kWidth + x / c.scale]);
            }
            wrongRows += !same;
        }
        EXPECT_EQ(wrongRows, 0);
    }
}

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double ContrastWithWhite(std::uint32_t rgb) {
    const double luminance = 0.2126 * Linear(Channel(rgb, 16)) + 0.7152 * Linear(Channel(rgb, 8)) +
                             0.0722 * Linear(Channel(rgb, 0));
    return 1.05 / (luminance + 0.05);
}

TEST_F(Render, PaperIsWhiteWithGreyAxesAndCurvesDarkEnoughToRead) {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    for (const char mode : {'R', 'P'}) {
        SCOPED_TRACE(mode);
        set.coordMode = mode;
        WriteBytes("SET.ZQN", Encoded(set));
        const platform::Image screen = RawPlot("SET.ZQN", "N");
        ASSERT_EQ(screen.size(), static_cast<std::size_t>(kWidth * kHeight));
        const auto result = RunTool(
            {"render", "SET.ZQN", "--plot", "N", "--paper", "--scale", "1", "-o", "paper.png"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto picture = ReadPng(Path("paper.png").string());
        ASSERT_TRUE(picture.has_value());
        // Each screen colour has become one paper colour.
        std::map<int, std::uint32_t> paper;
        bool oneEach = true;
        for (int y = 0; y < picture->height; ++y) {
            const int row = static_cast<int>((y + 0.5) * kHeight / picture->height);
            for (int x = 0; x < picture->width; ++x) {
                const int colour = screen[static_cast<std::size_t>(row) * kWidth + x];
                const auto [found, added] = paper.emplace(colour, picture->At(x, y));
                oneEach = oneEach && (added || found->second == picture->At(x, y));
            }
        }
        EXPECT_TRUE(oneEach);
        EXPECT_EQ(paper.at(platform::kBlack), 0xFFFFFFu);
        const std::uint32_t grey = paper.at(platform::kLightRed);
        EXPECT_TRUE(Channel(grey, 16) == Channel(grey, 8) && Channel(grey, 8) == Channel(grey, 0));
        EXPECT_GE(Channel(grey, 0), 0x60);
        EXPECT_LE(Channel(grey, 0), 0xA0);
        for (const int colour :
             {platform::kYellow, platform::kLightBlue, platform::kLightMagenta}) {
            SCOPED_TRACE(colour);
            ASSERT_EQ(paper.count(colour), 1u);
            const std::uint32_t ink = paper.at(colour), screenRgb = RgbOf(colour);
            EXPECT_GE(ContrastWithWhite(ink), 4.5);
            // The same hue, only darker.
            for (const auto& [a, b] : {std::pair{16, 8}, std::pair{8, 0}, std::pair{16, 0}}) {
                EXPECT_EQ(Channel(ink, a) > Channel(ink, b),
                          Channel(screenRgb, a) > Channel(screenRgb, b));
                EXPECT_EQ(Channel(ink, a) == Channel(ink, b),
                          Channel(screenRgb, a) == Channel(screenRgb, b));
            }
            for (const int shift : {16, 8, 0})
                EXPECT_LE(Channel(ink, shift), Channel(screenRgb, shift));
        }
    }
}

TEST_F(Render, PaperVectorsAreOnWhiteWithTheGridInGrey) {
    ASSERT_TRUE(testing_support::HaveProgram("rsvg-convert")) << "apt-get install librsvg2-bin";
    model::FunctionSet set{};
    model::SetStandardValues(set);
    WriteBytes("SET.ZQN", Encoded(set));
    const platform::Image screen = RawPlot("SET.ZQN", "L");
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(kWidth * kHeight));
    const auto result = RunTool({"render", "SET.ZQN", "--plot", "L", "--paper", "-o", "paper.svg"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The picture's 480 units at the screen's 350 rows; the legend under it.
    const double height = NumberAfter(FileContent(Path("paper.svg")), "height=\"");
    ASSERT_GT(height, 480);
    const int rows = static_cast<int>(std::lround(height * kHeight / 480));
    ASSERT_EQ(RunShellCommand("rsvg-convert -w 640 -h " + std::to_string(rows) +
                              " -o drawn.png paper.svg")
                  .exitCode,
              0);
    const auto drawn = ReadPng(Path("drawn.png").string());
    ASSERT_TRUE(drawn.has_value());
    int background = 0, backgroundWhite = 0, grid = 0, gridGrey = 0;
    for (int y = 1; y + 1 < kHeight; ++y) {
        for (int x = 1; x + 1 < kWidth; ++x) {
            const auto screenAt = [&](int dx, int dy) {
                return screen[static_cast<std::size_t>(y + dy) * kWidth + x + dx];
            };
            const std::uint32_t rgb = drawn->At(x, y);
            bool allBlack = true, allRed = true;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    allBlack = allBlack && screenAt(dx, dy) == platform::kBlack;
                }
            }
            // Inside a horizontal grid line: the rows above and below it too.
            for (int dx = -1; dx <= 1; ++dx)
                allRed = allRed && screenAt(dx, 0) == platform::kLightRed;
            if (allBlack) {
                ++background;
                backgroundWhite += rgb == 0xFFFFFFu;
            }
            if (allRed && screenAt(0, -1) == platform::kBlack &&
                screenAt(0, 1) == platform::kBlack) {
                ++grid;
                const int r = Channel(rgb, 16), g = Channel(rgb, 8), b = Channel(rgb, 0);
                // A light grey line, thinner than a pixel at this size.
                gridGrey += std::abs(r - g) <= 4 && std::abs(g - b) <= 4 && r > 0x80 && r < 0xF8;
            }
        }
    }
    ASSERT_GT(background, 0);
    ASSERT_GT(grid, 1000);
    EXPECT_EQ(backgroundWhite, background);
    EXPECT_GE(static_cast<double>(gridGrey) / grid, 0.99);
}

// ---------------------------------------------------------------------------
// Worksheets: pages to print, text a reader can find, ink a grey printer keeps
// apart.

// Width and height of the first page, in points.
std::pair<double, double> PageSizeOf(const std::string& pdf) {
    const auto info = RunShellCommand("pdfinfo " + ShellQuoted(pdf));
    const double width = NumberAfter(info.out, "Page size:");
    const std::size_t by = info.out.find(" x ", info.out.find("Page size:"));
    return {width, by == std::string::npos ? -1 : std::strtod(info.out.c_str() + by + 3, nullptr)};
}

std::string TextOfPdf(const std::string& pdf) {
    return RunShellCommand("pdftotext " + ShellQuoted(pdf) + " -").out;
}

// The colours an SVG paints with, as 0xRRGGBB, from cairo's rgb(R%,G%,B%).
std::vector<std::uint32_t> ColoursOfSvg(const std::string& svg) {
    std::vector<std::uint32_t> colours;
    for (std::size_t at = svg.find("rgb("); at != std::string::npos;
         at = svg.find("rgb(", at + 4)) {
        const char* p = svg.c_str() + at + 4;
        std::uint32_t rgb = 0;
        for (int i = 0; i < 3; ++i) {
            char* end = nullptr;
            const double percent = std::strtod(p, &end);
            rgb = (rgb << 8) | static_cast<std::uint32_t>(std::lround(percent * 255 / 100));
            p = end + 2;  // past "%,"
        }
        colours.push_back(rgb);
    }
    return colours;
}

// Each stroked path's colour with its dashes ("" for none).
std::multimap<std::uint32_t, std::string> StrokesOfSvg(const std::string& svg) {
    std::multimap<std::uint32_t, std::string> strokes;
    for (std::size_t at = svg.find("style=\"fill:none;"); at != std::string::npos;
         at = svg.find("style=\"fill:none;", at + 1)) {
        const std::string style = svg.substr(at, svg.find('"', at + 7) - at);
        const std::vector<std::uint32_t> colour = ColoursOfSvg(style);
        const std::size_t dash = style.find("stroke-dasharray:");
        const std::string dashes = dash == std::string::npos
                                       ? ""
                                       : style.substr(dash + 17, style.find(';', dash) - dash - 17);
        if (!colour.empty()) strokes.emplace(colour.front(), dashes);
    }
    return strokes;
}

TEST_F(Render, APageIsA4OrLetterTurnedTheWayItsPlotsShowLargest) {
    ASSERT_TRUE(testing_support::HaveProgram("pdfinfo")) << "apt-get install poppler-utils";
    model::FunctionSet set{};
    model::SetStandardValues(set);
    WriteBytes("A.ZQN", Encoded(set));
    WriteBytes("B.ZQN", Encoded(set));
    const struct {
        std::vector<std::string> args;
        double width, height;
    } cases[] = {
        // One 4:3 picture is wider than tall: the page lies on its side.
        {{"A.ZQN", "--plot", "N", "--page", "a4"}, 841.89, 595.28},
        {{"A.ZQN", "--plot", "N", "--page", "letter"}, 792, 612},
        // Two, one above the other, fill an upright page.
        {{"A.ZQN", "--plot", "L", "--plot", "M", "--page", "a4"}, 595.28, 841.89},
        {{"A.ZQN", "B.ZQN", "--plot", "N", "--page", "letter", "--paper"}, 612, 792},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"render"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"-o", "sheet.pdf"});
        SCOPED_TRACE(args[args.size() - 3]);
        const auto result = RunTool(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto [width, height] = PageSizeOf(Path("sheet.pdf").string());
        EXPECT_NEAR(width, c.width, 0.01);
        EXPECT_NEAR(height, c.height, 0.01);
    }
}

TEST_F(Render, TitleLabelsCaptionsAndFilesAreTextInPdfAndSvg) {
    ASSERT_TRUE(testing_support::HaveProgram("pdftotext")) << "apt-get install poppler-utils";
    model::FunctionSet set{};
    model::SetStandardValues(set);
    WriteBytes("PARABOLA.ZQN", Encoded(set));
    set.coordMode = 'P';
    WriteBytes("ROSE.ZQN", Encoded(set));
    const std::vector<std::string> words = {"Lesson 3: x & y",   "PARABOLA.ZQN, plot N",
                                            "ROSE.ZQN, plot N",  "PARABOLA.ZQN, ROSE.ZQN",
                                            "F(x) = -0.25x",     "G(x) = (x + 2) (3x + 4) (5x)",
                                            "H(x) = F(x) + G(x)"};
    const std::vector<std::string> sheet = {
        "render", "PARABOLA.ZQN", "ROSE.ZQN", "--plot",         "N",
        "--page", "a4",           "--title",  "Lesson 3: x & y"};
    for (const std::string output : {"sheet.pdf", "sheet.svg"}) {
        SCOPED_TRACE(output);
        std::vector<std::string> args = sheet;
        args.insert(args.end(), {"-o", output});
        const auto result = RunTool(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::string text;
        if (output.ends_with(".pdf")) {
            text = TextOfPdf(Path(output).string());
        } else {
            // The words of the SVG's text elements, unescaped, a line of
            // those on one baseline.
            const std::string svg = FileContent(Path(output));
            double line = -1;
            for (std::size_t at = svg.find("<text"); at != std::string::npos;
                 at = svg.find("<text", at + 1)) {
                const std::size_t from = svg.find('>', at) + 1;
                std::string word = svg.substr(from, svg.find("</text>", from) - from);
                for (std::size_t amp = word.find("&amp;"); amp != std::string::npos;
                     amp = word.find("&amp;", amp + 1)) {
                    word.replace(amp, 5, "&");
                }
                const double y = NumberAfter(svg.substr(at), " y=\"");
                text += (y == line ? "" : "\n") + word;
                line = y;
            }
        }
        for (const std::string& word : words)
            EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
    }
    // A picture of its own carries its captions as text where they show.
    ASSERT_EQ(RunTool({"render", "PARABOLA.ZQN", "--plot", "O", "-o", "plot.pdf"}).exitCode, 0);
    const std::string text = TextOfPdf(Path("plot.pdf").string());
    EXPECT_NE(text.find("F(x) = -0.25x"), std::string::npos) << text;
    EXPECT_NE(text.find("G(x) = (x + 2)"), std::string::npos) << text;
}

TEST_F(Render, OnPaperFGAndHAreSolidDashedAndDottedAndTheLegendNamesThem) {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    WriteBytes("SET.ZQN", Encoded(set));
    // Each screen colour's paper colour, from the paper PNG of the same plot.
    const platform::Image screen = RawPlot("SET.ZQN", "N");
    ASSERT_EQ(
        RunTool({"render", "SET.ZQN", "--plot", "N", "--paper", "--scale", "1", "-o", "paper.png"})
            .exitCode,
        0);
    const auto png = ReadPng(Path("paper.png").string());
    ASSERT_TRUE(png.has_value());
    std::map<int, std::uint32_t> paper;
    for (int y = 0; y < png->height; ++y) {
        const int row = static_cast<int>((y + 0.5) * kHeight / png->height);
        for (int x = 0; x < png->width; ++x)
            paper[screen[static_cast<std::size_t>(row) * kWidth + x]] = png->At(x, y);
    }
    ASSERT_EQ(RunTool({"render", "SET.ZQN", "--plot", "N", "--paper", "-o", "paper.svg"}).exitCode,
              0);
    const std::string svg = FileContent(Path("paper.svg"));
    const auto strokes = StrokesOfSvg(svg);
    const struct {
        int colour;
        std::string dashes;
    } curves[] = {{platform::kYellow, ""},
                  {platform::kLightBlue, "6,4"},
                  {platform::kLightMagenta, "0,5.28"}};
    for (const auto& curve : curves) {
        SCOPED_TRACE(curve.colour);
        ASSERT_EQ(paper.count(curve.colour), 1u);
        const auto [first, last] = strokes.equal_range(paper.at(curve.colour));
        ASSERT_NE(first, last);
        int patterned = 0;
        for (auto it = first; it != last; ++it) {
            EXPECT_TRUE(it->second.empty() || it->second == curve.dashes) << it->second;
            patterned += it->second == curve.dashes;
        }
        // The curve and the legend's stretch of line, at least.
        EXPECT_GE(patterned, curve.dashes.empty() ? 1 : 2);
    }
    for (const std::string caption : {">F(x) = -0.25x² + -0.5x + 1<",
                                      ">G(x) = (x + 2) (3x + 4) (5x)<", ">H(x) = F(x) + G(x)<"}) {
        EXPECT_NE(svg.find(caption), std::string::npos) << caption;
    }
}

// How far apart two rasterisations of one picture are, by squares of 6 by 6
// pixels (half a letter across) from row `top` down: the sum of each
// colour's ink that one square has and the other lacks, against the ink of
// the first. Two readers' edges differ; their letters' shapes and colours
// do not.
double InkApart(const RgbPicture& a, const RgbPicture& b, int top) {
    constexpr int kSquare = 6;
    long ink = 0, apart = 0;
    for (int y0 = top; y0 + kSquare <= a.height; y0 += kSquare) {
        for (int x0 = 0; x0 + kSquare <= a.width; x0 += kSquare) {
            for (const int shift : {16, 8, 0}) {
                long inA = 0, inB = 0;
                for (int y = y0; y < y0 + kSquare; ++y) {
                    for (int x = x0; x < x0 + kSquare; ++x) {
                        inA += 255 - Channel(a.At(x, y), shift);
                        inB += 255 - Channel(b.At(x, y), shift);
                    }
                }
                ink += inA;
                apart += std::abs(inA - inB);
            }
        }
    }
    return ink > 0 ? static_cast<double>(apart) / static_cast<double>(ink) : 1;
}

// The picture as rsvg-convert (SVG) or pdftoppm (PDF) draws it, this large.
std::optional<RgbPicture> Rasterised(const std::string& file, int width, int height) {
    // An SVG through rsvg-convert's PDF, so that one reader draws both.
    std::string pdf = file;
    if (file.ends_with(".svg")) {
        pdf = "svg.pdf";
        if (RunShellCommand("rsvg-convert -f pdf -o svg.pdf " + file).exitCode != 0)
            return std::nullopt;
    }
    const std::string command = "pdftoppm -png -singlefile -scale-to-x " + std::to_string(width) +
                                " -scale-to-y " + std::to_string(height) + " " + pdf + " drawn";
    if (RunShellCommand(command).exitCode != 0) return std::nullopt;
    return ReadPng("drawn.png");
}

TEST_F(Render, APdfDrawsItsLettersAsItsSvgDoes) {
    ASSERT_TRUE(testing_support::HaveProgram("pdftoppm")) << "apt-get install poppler-utils";
    ASSERT_TRUE(testing_support::HaveProgram("rsvg-convert")) << "apt-get install librsvg2-bin";
    model::FunctionSet set{};
    model::SetStandardValues(set);
    WriteBytes("SET.ZQN", Encoded(set));
    // The legend's letters are the file's faces' (the PDF's embedded in it,
    // the SVG's written as outlines): a fifth apart from the SVG's, and a
    // spoilt face draws more than its own ink apart. On one sheet plots L
    // and N share their axes' numbers and F's caption, which the PDF holds
    // once: drawn as they are, 3 % apart; numbers clipped away or in another
    // grey, 5 to 13 %.
    const struct {
        std::vector<std::string> plots;
        int width, height, top;
        double apart;
    } cases[] = {{{"--plot", "N"}, 1280, 0, 2 * 480 + 4, 0.35},
                 {{"--plot", "L", "--plot", "N", "--page", "a4"}, 1240, 1754, 0, 0.045}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plots.back());
        for (const std::string output : {"paper.svg", "paper.pdf"}) {
            std::vector<std::string> args = {"render", "SET.ZQN", "--paper", "-o", output};
            args.insert(args.begin() + 2, c.plots.begin(), c.plots.end());
            ASSERT_EQ(RunTool(args).exitCode, 0);
        }
        int height = c.height;
        if (height == 0)
            height = static_cast<int>(
                std::lround(2 * NumberAfter(FileContent(Path("paper.svg")), "height=\"")));
        const auto svg = Rasterised("paper.svg", c.width, height);
        const auto pdf = Rasterised("paper.pdf", c.width, height);
        ASSERT_TRUE(svg.has_value() && pdf.has_value());
        ASSERT_EQ(svg->width, pdf->width);
        ASSERT_EQ(svg->height, pdf->height);
        EXPECT_LT(InkApart(*svg, *pdf, c.top), c.apart);
    }
    // The sheet's shared letters are its own font's glyphs.
    EXPECT_NE(RunShellCommand("pdffonts paper.pdf").out.find("Type 3"), std::string::npos);
}

TEST_F(Render, OnPaperEveryInkStandsAtFourAndAHalfToOneOnWhite) {
    model::FunctionSet set{};
    model::SetStandardValues(set);
    for (const char mode : {'R', 'P'}) {
        SCOPED_TRACE(mode);
        set.coordMode = mode;
        WriteBytes("SET.ZQN", Encoded(set));
        const auto result = RunTool({"render", "SET.ZQN", "--plot", "N", "--plot", "O", "--paper",
                                     "--page", "a4", "--title", "Worksheet", "-o", "sheet.svg"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::set<std::uint32_t> inks;
        for (const std::uint32_t rgb : ColoursOfSvg(FileContent(Path("sheet.svg")))) {
            if (rgb != 0xFFFFFFu) inks.insert(rgb);  // the page itself
        }
        EXPECT_GE(inks.size(), 6u);  // text, grid numbers, grid lines, three curves
        // Only the grid's lines are lighter: one grey, lighter than every other ink.
        std::vector<std::uint32_t> light;
        for (const std::uint32_t ink : inks) {
            if (ContrastWithWhite(ink) < 4.5) light.push_back(ink);
        }
        ASSERT_EQ(light.size(), 1u);
        EXPECT_TRUE(Channel(light[0], 16) == Channel(light[0], 8) &&
                    Channel(light[0], 8) == Channel(light[0], 0));
        for (const std::uint32_t ink : inks) {
            if (ink != light[0]) {
                EXPECT_GT(ContrastWithWhite(ink), ContrastWithWhite(light[0])) << std::hex << ink;
            }
        }
    }
}

// The bounding box of the pixels of an olive or yellow curve below the
// captions: width over height.
double CurveAspect(const RgbPicture& picture) {
    int left = picture.width, right = -1, top = picture.height, bottom = -1;
    for (int y = picture.height / 4; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t rgb = picture.At(x, y);
            const int r = Channel(rgb, 16), g = Channel(rgb, 8), b = Channel(rgb, 0);
            if (r > 60 && std::abs(r - g) < 40 && b < r / 2) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    return right < left ? 0 : static_cast<double>(right - left + 1) / (bottom - top + 1);
}

TEST_F(Render, PolarCirclesAreRoundOnPaperAndInVectorsUnlessACalibrationSaysOtherwise) {
    ASSERT_TRUE(testing_support::HaveProgram("rsvg-convert")) << "apt-get install librsvg2-bin";
    // F(x) = 1 (the standard polynomial without its terms in x): a circle
    // about the pole, nearly as large as the grid of radius 1.2.
    model::FunctionSet set{};
    model::SetStandardValues(set);
    set.fForm = model::PolynomialForm;
    model::FormSlot& slot = model::SlotOf(set.fDef, model::PolynomialForm);
    slot.coef[4] = model::ToReal48(0);
    slot.coef[5] = model::ToReal48(0);
    set.yMin = model::ToReal48(-1.2);
    set.yMax = model::ToReal48(1.2);
    set.coordMode = 'P';
    WriteBytes("CIRCLE.ZQN", Encoded(set));
    const struct {
        std::vector<std::string> options;
        std::string output, rasterise;
        double aspect;
        // clang-format off
    } cases[] = {
        {{}, "circle.svg", "rsvg-convert -w 1280 -o drawn.png circle.svg", 1.0},
        {{"--paper"}, "circle.png", "cp circle.png drawn.png", 1.0},
        {{"--page", "a4"}, "circle.pdf", "pdftoppm -png -singlefile -r 150 circle.pdf drawn", 1.0},
        // The shipped calibration is the standard frame: its circles are
        // 349 / 17 tall for 639 / 25 wide, shown at 4:3.
        {{"--calibration", "ZQCAL.DAT"}, "circle.svg", "rsvg-convert -w 1280 -o drawn.png circle.svg",
         (639.0 / 25) / (349.0 / 17) / (480.0 / 350)},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output + (c.options.empty() ? "" : " " + c.options.back()));
        std::vector<std::string> args = {"render", "CIRCLE.ZQN", "--plot", "L", "-o", c.output};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto result = RunTool(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        ASSERT_EQ(RunShellCommand(c.rasterise).exitCode, 0);
        const auto drawn = ReadPng(Path("drawn.png").string());
        ASSERT_TRUE(drawn.has_value());
        EXPECT_NEAR(CurveAspect(*drawn), c.aspect, 0.02);
        std::filesystem::remove(Path("drawn.png"));
    }
}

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
